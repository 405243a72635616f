/*
 * Keeps a compiled pattern and its latest matches, converting each subject to UTF-8 for the
 * engine.
 */
#include "share/regex_matcher.h"

#include "core/charset.h"
#include "share/regex_engine.h"

namespace mirevo {

void RegexMatcher::compile(const Text& pattern) { engine_ = std::make_shared<const Engine>(pattern); }

int RegexMatcher::execute(const Text& text) {
  std::optional<std::vector<Match>> found;
  if (engine_) found = engine_->find_all(utf8_from_gb18030(text));
  // A new list replaces the old one instead of changing it, so a copied matcher keeps the matches
  // it shares.
  matches_ = std::make_shared<const std::vector<Match>>(found ? std::move(*found) : std::vector<Match>{});
  return static_cast<int>(matches_->size());
}

Text RegexMatcher::submatch_text(int i, int j) const {
  if (!matches_ || i < 1 || static_cast<std::size_t>(i) > matches_->size()) return {};
  const std::vector<Text>& submatches = (*matches_)[static_cast<std::size_t>(i - 1)].submatches;
  // Groups count from 1; the whole match is not stored, so j = 0 gives an empty text.
  if (j < 1 || static_cast<std::size_t>(j) > submatches.size()) return {};
  return submatches[static_cast<std::size_t>(j - 1)];
}

}  // namespace mirevo
