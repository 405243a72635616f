#pragma once
// A regular-expression matcher with ECMAScript-like syntax over PCRE2: every
// match is found, letter case ignored, "^" and "$" at each line. Texts cross
// to the engine as UTF-8, so "." takes a two-byte character whole and case
// folding is the engine's. Matches and sub-matches are numbered from 1.
// Nothing here reports an error: whatever fails gives an empty text or 0.
#include <memory>
#include <vector>

#include "core/text.h"

namespace mirevo {

class RegexMatcher {
 public:
  struct Match {
    std::vector<Text> submatches;  // a group that took no part is empty
  };
  class Engine;

  // Each call discards the engine and makes a fresh one. The earlier match
  // list stays readable until the next execute.
  void compile(const Text& pattern);

  // Replaces the match list and gives its length; a rejected pattern or a
  // hostile subject that runs into the engine's limits gives an empty list.
  int execute(const Text& text);

  Text submatch_text(int i, int j) const;

 private:
  // Shared on copy, like the references of the scripting object it stands in for.
  std::shared_ptr<const Engine> engine_;
  std::shared_ptr<const std::vector<Match>> matches_;
};

}  // namespace mirevo
