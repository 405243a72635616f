#include "share/regex_matcher.h"

#include "core/charset.h"
#include "share/regex_engine.h"

namespace mirevo {

bool RegexMatcher::compile(const Text& pattern, std::optional<bool> ignore_case,
                           std::optional<bool> multi_line, std::optional<bool> global) {
  engine_ = std::make_shared<const Engine>(pattern, ignore_case.value_or(true), multi_line.value_or(true),
                                           global.value_or(true));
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

int RegexMatcher::submatch_count() const {
  if (count_ <= 0) return 0;
  return static_cast<int>(matches_->front().submatches.size());
}

Text RegexMatcher::pattern() const { return engine_ ? engine_->pattern() : Text(); }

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

Text RegexMatcher::replace(const Text& text, const Text& replacement) const {
  if (!engine_) return {};
  const auto replaced = engine_->substitute(utf8_from_gbk(text), utf8_from_gbk(replacement));
  return replaced ? gbk_from_utf8(*replaced) : Text();
}

Text RegexMatcher::search(const Text& text, int i, int j) {
  execute(text);
  if (i == 0) i = 1;
  return j > 0 ? submatch_text(i, j) : match_text(i);
}

}  // namespace mirevo
