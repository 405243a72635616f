#include "share/regex_matcher.h"

#include <gtest/gtest.h>

#include "core/charset.h"

namespace mirevo {
namespace {

const Text mirror_pattern = R"re(url":"(.+?)","desc":"(.+?)")re";
const Text two_mirrors = R"({"url":"http://a/1","desc":"one"},{"url":"http://b/2","desc":"two"})";

TEST(RegexMatcher, IsEmptyBeforeAnyCompile) {
  RegexMatcher matcher;
  EXPECT_EQ(matcher.execute("abc"), 0);
  EXPECT_EQ(matcher.match_text(1), "");
  EXPECT_EQ(matcher.pattern(), "");
  EXPECT_EQ(matcher.submatch_count(), 0);
  EXPECT_EQ(matcher.replace("abc", "x"), "");
}

TEST(RegexMatcher, PicksEveryMirrorEntryNumberedFromOne) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.compile(mirror_pattern));
  EXPECT_EQ(matcher.pattern(), mirror_pattern);
  ASSERT_EQ(matcher.execute(two_mirrors), 2);
  EXPECT_EQ(matcher.submatch_count(), 2);
  EXPECT_EQ(matcher.submatch_text(1, 1), "http://a/1");
  EXPECT_EQ(matcher.submatch_text(1, 2), "one");
  EXPECT_EQ(matcher.submatch_text(2, 1), "http://b/2");
  EXPECT_EQ(matcher.submatch_text(2, 2), "two");
  EXPECT_EQ(matcher.match_text(2), R"re(url":"http://b/2","desc":"two")re");
}

TEST(RegexMatcher, OutOfRangeNumbersGiveEmptyTexts) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  matcher.execute(two_mirrors);
  EXPECT_EQ(matcher.match_text(0), "");
  EXPECT_EQ(matcher.match_text(3), "");
  EXPECT_EQ(matcher.match_text(-1), "");
  EXPECT_EQ(matcher.submatch_text(1, 0), "");
  EXPECT_EQ(matcher.submatch_text(1, 3), "");
  EXPECT_EQ(matcher.submatch_text(3, 1), "");
}

TEST(RegexMatcher, CompileDropsTheCountButKeepsTheOldList) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  matcher.execute(two_mirrors);
  matcher.compile("x");
  EXPECT_EQ(matcher.match_count(), 0);
  EXPECT_EQ(matcher.submatch_count(), 0);
  EXPECT_EQ(matcher.submatch_text(1, 1), "http://a/1");
  EXPECT_EQ(matcher.pattern(), "x");
}

TEST(RegexMatcher, ARejectedPatternFindsNothing) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  matcher.execute(two_mirrors);
  EXPECT_TRUE(matcher.compile("(unclosed"));
  EXPECT_EQ(matcher.execute("(unclosed"), 0);
  EXPECT_EQ(matcher.match_text(1), "");
  EXPECT_EQ(matcher.replace("abc", "x"), "");
}

TEST(RegexMatcher, CopiesShareTheEngineAndTheMatches) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  matcher.execute(two_mirrors);
  RegexMatcher copy = matcher;
  matcher.compile("b");
  matcher.execute("bbb");
  EXPECT_EQ(copy.match_count(), 2);
  EXPECT_EQ(copy.submatch_text(2, 2), "two");
  EXPECT_EQ(copy.pattern(), mirror_pattern);
}

struct OptionCase {
  const char* name;
  Text pattern;
  std::optional<bool> ignore_case;
  std::optional<bool> multi_line;
  std::optional<bool> global;
  Text subject;
  int expected_count;
  Text expected_first;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class RegexOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(RegexOptions, FollowTheOptionsGiven) {
  const OptionCase& c = GetParam();
  RegexMatcher matcher;
  matcher.compile(c.pattern, c.ignore_case, c.multi_line, c.global);
  EXPECT_EQ(matcher.execute(c.subject), c.expected_count);
  EXPECT_EQ(matcher.match_text(1), c.expected_first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexOptions,
    ::testing::Values(
        OptionCase{"DefaultsIgnoreCase", "abc", {}, {}, {}, "xABCxabc", 2, "ABC"},
        OptionCase{"CaseKept", "abc", false, {}, {}, "xABCxabc", 1, "abc"},
        OptionCase{"DefaultsMultiLine", "^b", {}, {}, {}, "a\nb\nb", 2, "b"},
        OptionCase{"SingleLine", "^b", {}, false, {}, "a\nb", 0, ""},
        OptionCase{"NotGlobal", "b", {}, {}, false, "bbb", 1, "b"},
        OptionCase{"DotStopsAtLineFeed", "a.+", {}, {}, {}, "abc\ndef", 1, "abc"},
        OptionCase{"DotTakesCarriageReturn", "a.c", {}, {}, {}, "a\rc", 1, "a\rc"},
        OptionCase{"LazyStopsEarly", "<(.+?)>", {}, {}, {}, "<a><b>", 2, "<a>"},
        OptionCase{"EmptyMatchesStepOn", "x*", {}, {}, {}, "ab", 3, ""},
        // 中文: "." takes each two-byte character whole.
        OptionCase{
            "DotTakesATwoByteCharacter", "^..$", {}, {}, {}, "\xD6\xD0\xCE\xC4", 1, "\xD6\xD0\xCE\xC4"},
        // The second byte of 乗 (81 5C) is no backslash to the engine.
        OptionCase{"TrailByteIsNoAscii", R"(\\)", {}, {}, {}, "\x81\x5C", 0, ""},
        OptionCase{"UnicodeEscape", R"(\u4e2d)", {}, {}, {}, "a\xD6\xD0", 1, "\xD6\xD0"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RegexMatcher, CaseFoldingGoesBeyondAscii) {
  RegexMatcher matcher;
  matcher.compile(gbk_from_utf8("б"));  // Cyrillic, present in code page 936
  EXPECT_EQ(matcher.execute(gbk_from_utf8("Б")), 1);
}

TEST(RegexMatcher, SearchRunsAndPicks) {
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  EXPECT_EQ(matcher.search(two_mirrors), R"re(url":"http://a/1","desc":"one")re");
  EXPECT_EQ(matcher.search(two_mirrors, 2, 2), "two");
  EXPECT_EQ(matcher.search(two_mirrors, 0, 1), "http://a/1");
  EXPECT_EQ(matcher.match_count(), 2);
}

TEST(RegexMatcher, ReplacesUnderTheCurrentOptions) {
  RegexMatcher matcher;
  matcher.compile("(b+)");
  matcher.execute("zz");
  EXPECT_EQ(matcher.replace("aBbaB", "<$1>"), "a<Bb>a<B>");
  EXPECT_EQ(matcher.match_count(), 0);  // the match list is not touched
  matcher.compile("b", false, true, false);
  EXPECT_EQ(matcher.replace("abBb", "$$"), "a$Bb");
  matcher.compile(gbk_from_utf8("中"));
  EXPECT_EQ(matcher.replace(gbk_from_utf8("中文中"), "x"), gbk_from_utf8("x文x"));
}

TEST(RegexMatcher, AHugeResponseWithoutDescriptionFindsNothing) {
  // One entry that never closes, then a megabyte on the same line: the lazy
  // group must not go quadratic over it.
  Text response = R"({"data":[{"url":"http:\/\/a\/)";
  response.append(std::size_t{1} << 20, 'a');
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  EXPECT_EQ(matcher.execute(response), 0);
}

TEST(RegexMatcher, AHugeResponseOfUnfinishedEntriesFindsNothing) {
  Text response;
  while (response.size() < (std::size_t{1} << 20)) response += R"({"url":"http://a/b",)";
  RegexMatcher matcher;
  matcher.compile(mirror_pattern);
  EXPECT_EQ(matcher.execute(response), 0);
}

}  // namespace
}  // namespace mirevo
