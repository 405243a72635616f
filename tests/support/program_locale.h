#pragma once
// The locale variables as a desktop session sets them, for the programs a test
// starts: LC_ALL and LANG name the locale, LANGUAGE and LC_MESSAGES are unset.
// They are put back as they were when the object goes.
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

namespace mirevo::testing {

class ProgramLocale {
 public:
  explicit ProgramLocale(const char* locale) {
    for (std::size_t i = 0; i < std::size(names); ++i) {
      if (const char* value = std::getenv(names[i])) saved_[i] = value;
    }
    unsetenv("LANGUAGE");
    unsetenv("LC_MESSAGES");
    setenv("LC_ALL", locale, 1);
    setenv("LANG", locale, 1);
  }
  ProgramLocale(const ProgramLocale&) = delete;
  ProgramLocale& operator=(const ProgramLocale&) = delete;
  ~ProgramLocale() {
    for (std::size_t i = 0; i < std::size(names); ++i) {
      if (saved_[i]) {
        setenv(names[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(names[i]);
      }
    }
  }

 private:
  static constexpr const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[std::size(names)];
};

}  // namespace mirevo::testing
