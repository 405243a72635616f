#include "share/regex_matcher.h"

#include "core/charset.h"
#include "share/regex_engine.h"

namespace mirevo {

bool RegexMatcher::compile(const Text& pattern) {
  engine_ = std::make_shared<const Engine>(pattern);
  count_ = 0;
  return true;
}

int RegexMatcher::execute(const Text& text) {
  std::optional<std::vector<Match>> found;
  if (engine_) found = engine_->find_all(utf8_from_gbk(text));
  matches_ = std::make_shared<const std::vector<Match>>(found ? std::move(*found) : std::vector<Match>{});
  count_ = static_cast<int>(matches_->size());
  return count_;
}

const RegexMatcher::Match* RegexMatcher::match_at(int i) const {
  if (!matches_ || i < 1 || static_cast<std::size_t>(i) > matches_->size()) return nullptr;
  return &(*matches_)[static_cast<std::size_t>(i - 1)];
}

Text RegexMatcher::match_text(int i) const {
  const Match* match = match_at(i);
  return match ? match->value : Text();
}

Text RegexMatcher::submatch_text(int i, int j) const {
  const Match* match = match_at(i);
  if (!match || j < 1 || static_cast<std::size_t>(j) > match->submatches.size()) return {};
  return match->submatches[static_cast<std::size_t>(j - 1)];
}

}  // namespace mirevo
