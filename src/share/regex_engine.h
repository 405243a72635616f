#pragma once
// One compiled pattern: the engine behind RegexMatcher.
// Works on UTF-8; the matcher converts program texts on the way in and out.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The engine works on 8-bit code units (UTF-8).
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "core/utf8.h"
#include "share/regex_matcher.h"

namespace mirevo {

class RegexMatcher::Engine {
 public:
  explicit Engine(const Text& pattern);

  // Every match left to right, converted back to program text; nothing when
  // the pattern was rejected or the subject ran into a limit.
  std::optional<std::vector<Match>> find_all(Utf8View text) const;

 private:
  struct CodeFree {
    void operator()(pcre2_code* p) const { pcre2_code_free(p); }
  };

  std::unique_ptr<pcre2_code, CodeFree> code_;  // empty when the pattern was rejected
};

}  // namespace mirevo
