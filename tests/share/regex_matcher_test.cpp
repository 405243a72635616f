/*
 * Puts RegexMatcher through its three calls: compile takes a pattern, execute runs it over a
 * subject and returns how many matches it found, and submatch_text reads back one group of one
 * match. The matcher keeps its pattern and its match list between calls, so results depend on
 * their order, and several tests repeat one step to see what is left of the earlier list. A table
 * of small patterns pins down the dialect, including two-byte characters, and two tests run a lazy
 * pattern over a megabyte of text.
 */
#include "share/regex_matcher.h"

#include <gtest/gtest.h>

#include "core/charset.h"

namespace mirevo {
namespace {

// Group 1 is the address and group 2 the description. Both are lazy, so a match ends at the
// nearest closing marker; greedy groups would run from the first url to the last desc and find one
// match in two_mirrors instead of two.
const Text mirror_pattern = R"re(url":"(.+?)","desc":"(.+?)")re";
const Text two_mirrors = R"({"url":"http://a/1","desc":"one"},{"url":"http://b/2","desc":"two"})";

TEST(RegexMatcher, IsEmptyBeforeAnyCompile) {
  RegexMatcher matcher;
  EXPECT_EQ(matcher.execute("abc"), 0);
  EXPECT_EQ(matcher.submatch_text(1, 1), "");
}

TEST(RegexMatcher, PicksEveryMirrorEntryNumberedFromOne) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  ASSERT_EQ(matcher.execute(two_mirrors), 2);
  EXPECT_EQ(matcher.submatch_text(1, 1), "http://a/1");
  EXPECT_EQ(matcher.submatch_text(1, 2), "one");
  EXPECT_EQ(matcher.submatch_text(2, 1), "http://b/2");
  EXPECT_EQ(matcher.submatch_text(2, 2), "two");
}

TEST(RegexMatcher, OutOfRangeNumbersGiveEmptyTexts) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  matcher.execute(two_mirrors);
  // Matches and groups both count from 1, so group 0 is not the whole match here. With two matches
  // of two groups each, 3 is the first number past the end for either.
  EXPECT_EQ(matcher.submatch_text(0, 1), "");
  EXPECT_EQ(matcher.submatch_text(-1, 1), "");
  EXPECT_EQ(matcher.submatch_text(1, 0), "");
  EXPECT_EQ(matcher.submatch_text(1, 3), "");
  EXPECT_EQ(matcher.submatch_text(3, 1), "");
}

TEST(RegexMatcher, CompileKeepsTheOldList) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  matcher.execute(two_mirrors);
  // No execute follows, so the list still belongs to the earlier pattern.
  matcher.compile("x");
  EXPECT_EQ(matcher.submatch_text(1, 1), "http://a/1");
}

TEST(RegexMatcher, ARejectedPatternFindsNothing) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  matcher.execute(two_mirrors);
  matcher.compile("(unclosed");
  // The subject repeats the pattern's own text, so treating the broken pattern as plain text would
  // give 1. The execute also has to drop the two earlier matches.
  EXPECT_EQ(matcher.execute("(unclosed"), 0);
  EXPECT_EQ(matcher.submatch_text(1, 1), "");
}

TEST(RegexMatcher, CopiesShareTheEngineAndTheMatches) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  matcher.execute(two_mirrors);
  RegexMatcher copy = matcher;
  matcher.compile("b");
  matcher.execute("bbb");
  // Had the copy followed the original to its new list, match 2 would be a bare "b" without a
  // group 2, and this text would be empty.
  EXPECT_EQ(copy.submatch_text(2, 2), "two");
}

struct PatternCase {
  const char* name;
  Text pattern;
  Text subject;
  int expected_count;
  Text expected_first;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PatternCase.
void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.name; }

class RegexPatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(RegexPatterns, FindWhatThePatternSays) {
  const PatternCase& c = GetParam();
  RegexMatcher matcher;
  matcher.compile("(" + c.pattern + ")");  // the whole match as group 1
  EXPECT_EQ(matcher.execute(c.subject), c.expected_count);
  // A row that expects no match relies on match 1 then being out of range, which reads as empty.
  EXPECT_EQ(matcher.submatch_text(1, 1), c.expected_first);
}

// An empty match must move the search on: "x*" over "ab" matches at 0, at 1 and at the end, which
// makes 3. The row names become test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RegexPatterns,
                         ::testing::Values(PatternCase{"IgnoresCase", "abc", "xABCxabc", 2, "ABC"},
                                           PatternCase{"MultiLine", "^b", "a\nb\nb", 2, "b"},
                                           PatternCase{"EveryMatch", "b", "bbb", 3, "b"},
                                           PatternCase{"DotStopsAtLineFeed", "a.+", "abc\ndef", 1, "abc"},
                                           PatternCase{"DotTakesCarriageReturn", "a.c", "a\rc", 1, "a\rc"},
                                           PatternCase{"LazyStopsEarly", "<(.+?)>", "<a><b>", 2, "<a>"},
                                           PatternCase{"EmptyMatchesStepOn", "x*", "ab", 3, ""},
                                           // 中文: "." takes each two-byte character whole.
                                           PatternCase{"DotTakesATwoByteCharacter", "^..$",
                                                       "\xD6\xD0\xCE\xC4", 1, "\xD6\xD0\xCE\xC4"},
                                           // The second byte of 乗 (81 5C) is no backslash to the engine.
                                           PatternCase{"TrailByteIsNoAscii", R"(\\)", "\x81\x5C", 0, ""},
                                           PatternCase{"UnicodeEscape", R"(\u4e2d)", "a\xD6\xD0", 1,
                                                       "\xD6\xD0"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RegexMatcher, CaseFoldingGoesBeyondAscii) {
  RegexMatcher matcher;
  matcher.compile(gb18030_from_utf8("б"));  // Cyrillic, present in code page 936
  EXPECT_EQ(matcher.execute(gb18030_from_utf8("Б")), 1);
}

TEST(RegexMatcher, AHugeResponseWithoutDescriptionFindsNothing) {
  // One entry that never closes, then a megabyte on the same line: the lazy
  // group must not go quadratic over it.
  Text response = R"({"data":[{"url":"http:\/\/a\/)";
  // The run holds no line feed to stop the dot and no quote to close the group, so the search from
  // the single url reaches the very end.
  response.append(std::size_t{1} << 20, 'a');
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  EXPECT_EQ(matcher.execute(response), 0);
}

TEST(RegexMatcher, AHugeResponseOfUnfinishedEntriesFindsNothing) {
  // Each entry is 20 bytes, so the loop adds 52,429 of them, and every one is a place where a
  // match can start. Scanning from each to the end for the absent desc would take some 27 billion
  // steps.
  Text response;
  while (response.size() < (std::size_t{1} << 20)) response += R"({"url":"http://a/b",)";
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  EXPECT_EQ(matcher.execute(response), 0);
}

}  // namespace
}  // namespace mirevo
