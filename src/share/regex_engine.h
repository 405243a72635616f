#pragma once
// One compiled pattern with its options: the engine behind RegexMatcher.
// Works on UTF-8; the matcher converts program texts on the way in and out.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The engine works on 8-bit code units (UTF-8).
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "share/regex_matcher.h"

namespace mirevo {

class RegexMatcher::Engine {
 public:
  Engine(Text pattern, bool ignore_case, bool multi_line, bool global);

  const Text& pattern() const { return pattern_; }

  // Every match left to right (only the first without global), converted back
  // to program text; nothing when the pattern was rejected or the subject ran
  // into a limit.
  std::optional<std::vector<Match>> find_all(std::string_view utf8) const;
  std::optional<std::string> substitute(std::string_view utf8, std::string_view replacement) const;

 private:
  struct CodeFree {
    void operator()(pcre2_code* p) const { pcre2_code_free(p); }
  };

  Text pattern_;
  bool global_;
  std::unique_ptr<pcre2_code, CodeFree> code_;  // empty when the pattern was rejected
};

}  // namespace mirevo
