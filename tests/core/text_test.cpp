#include "core/text.h"

#include <gtest/gtest.h>

#include "core/byte_scan.h"

namespace mirevo {
namespace {

// Code page 936 characters whose second byte looks like ASCII.
const Text kBar = "\x81\x7C";        // 亅: second byte is "|"
const Text kBackslash = "\x81\x5C";  // 乗: second byte is "\"
const Text kLetterA = "\x83\x41";    // 傾: second byte is "A"
const Text kWideSpace = "\xA1\xA1";
const Text kZhong = "\xD6\xD0";  // 中

TEST(TextCutting, FollowsTheBoundaries) {
  EXPECT_EQ(mid_part("abcdef", 3, 2), "cd");
  EXPECT_EQ(mid_part("abcdef", 5, 10), "ef");
  EXPECT_EQ(mid_part("abcdef", 0, 2), "");
  EXPECT_EQ(mid_part("abcdef", 7, 2), "");
  EXPECT_EQ(mid_part("abcdef", 2, 0), "");
  EXPECT_EQ(mid_part("abcdef", 2, -1), "");
  EXPECT_EQ(left_part("abc", 5), "abc");
  EXPECT_EQ(left_part("abc", 0), "");
  EXPECT_EQ(left_part("abc", -3), "");
}

struct FindCase {
  Text text;
  Text sought;
  int start;
  bool ignore_case;
  int expected;
};

class FindInText : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindInText, FindsAtCharacterStarts) {
  const FindCase& c = GetParam();
  EXPECT_EQ(find_in_text(c.text, c.sought, c.start, c.ignore_case), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindInText,
    ::testing::Values(FindCase{"banana", "a", 1, false, 2}, FindCase{"banana", "a", 3, false, 4},
                      FindCase{"banana", "a", 0, false, 2}, FindCase{"banana", "a", -5, false, 2},
                      FindCase{"banana", "a", 7, false, -1}, FindCase{"banana", "NAN", 1, false, -1},
                      FindCase{"banana", "NAN", 1, true, 3}, FindCase{"abc", "", 1, false, 1},
                      FindCase{"abc", "", 2, false, 1}, FindCase{"", "", 1, false, -1},
                      FindCase{"abc", "", 4, false, -1}, FindCase{"x" + kBar + "y", "|", 1, false, -1},
                      FindCase{kBar + "|", "|", 1, false, 3}, FindCase{kBackslash + "\\", "\\", 1, false, 3},
                      FindCase{kLetterA + "a", "a", 1, true, 3},
                      // Hits inside runs of two-byte characters: only those on a
                      // character start count, also after a second byte below 0x80.
                      FindCase{kZhong + kZhong, "\xD0\xD6", 1, false, -1},
                      FindCase{"a" + kZhong + "\xD0\xD6", "\xD0\xD6", 1, false, 4},
                      FindCase{kBar + kZhong + "\xD0\xD6", "\xD0\xD6", 1, false, 5},
                      // A start on a character's second byte searches from the next one.
                      FindCase{"ab" + kBar + "|", "|", 4, false, 5},
                      FindCase{"ab" + kLetterA, "a", 4, true, -1},
                      FindCase{kZhong + kBar + "|", "|", 4, false, 5},
                      // A lead byte just before the end stops the search.
                      FindCase{"ab\xD6", "x", 1, false, -1}));

TEST(AsciiRunEnd, StopsAtTheFirstHighByte) {
  const std::string sixteen(16, 'a');
  struct Case {
    std::string text;
    std::size_t from;
    std::size_t end;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 0, 3},
      {sixteen, 0, 16},
      {sixteen + "x", 0, 17},  // a tail shorter than a word
      {"\x80" + sixteen, 0, 0},
      {"abcdefg\xD6\xD0", 0, 7},              // last byte of the first word
      {sixteen.substr(0, 8) + "\xFF", 0, 8},  // first byte of the second word
      {sixteen + "abcdef\xC1", 0, 22},        // inside the byte-wise tail
      {"\xD6\xD0" + sixteen, 2, 18},          // from past a pair
      {"ab\xD6\xD0", 2, 2},
      {"abc", 3, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ascii_run_end(c.text, c.from), c.end) << c.text.size() << ' ' << c.from;
}

TEST(CaseMaps, TouchAsciiLettersOnly) {
  EXPECT_EQ(ascii_upper("abc" + kZhong + "xyz"), "ABC" + kZhong + "XYZ");
  EXPECT_EQ(ascii_lower("ABC" + kLetterA + "XYZ"), "abc" + kLetterA + "xyz");
  const Text fullwidth_a = "\xA3\xE1";  // ａ
  EXPECT_EQ(ascii_upper(fullwidth_a), fullwidth_a);
  EXPECT_EQ(ascii_lower("\xA3\xC1"), "\xA3\xC1");
}

TEST(Spaces, AreTheAsciiAndTheFullWidthSpace) {
  EXPECT_EQ(remove_spaces(" a b" + kWideSpace + "c "), "abc");
  EXPECT_EQ(remove_spaces("a\tb\r\nc"), "a\tb\r\nc");
  EXPECT_EQ(remove_spaces("a\xD6"), "a");  // lone lead byte at the end goes
  // A character whose second byte is A1 or 0x20 is never cut apart.
  EXPECT_EQ(remove_spaces("\xB0\xA1\xA1"), "\xB0\xA1");
  EXPECT_EQ(remove_spaces("\x81\x20 "), "\x81\x20");
  // Long ASCII runs are scanned eight bytes at a time: spaces and characters
  // at every offset of such a block, and one straddling two blocks.
  EXPECT_EQ(remove_spaces("abcdefg hijklmnopqrstuv" + kZhong + "wx" + kWideSpace + "yz0123\x81 456789 "),
            "abcdefghijklmnopqrstuv" + kZhong + "wxyz0123\x81 456789");
  EXPECT_EQ(remove_spaces("abcdefghijklmno\xD6"), "abcdefghijklmno");
  EXPECT_EQ(trim_spaces("  a b  "), "a b");
  EXPECT_EQ(trim_spaces(kWideSpace + " " + kWideSpace), "");
  EXPECT_EQ(trim_spaces("\ta "), "\ta");
  EXPECT_EQ(trim_spaces(kWideSpace + "x" + kWideSpace), "x");
  EXPECT_EQ(trim_spaces(" a  \xD6"), "a  ");
}

TEST(ReplaceEvery, StepsOverTwoByteCharacters) {
  EXPECT_EQ(replace_every("a\r\nb\r\n", "\r\n"), "ab");
  EXPECT_EQ(replace_every("a\rb\nc", "\r\n"), "a\rb\nc");
  EXPECT_EQ(replace_every("a\\b" + kBackslash + "\\", "\\"), "ab" + kBackslash);
  EXPECT_EQ(replace_every("", "x"), "");
  EXPECT_EQ(replace_every("abc", ""), "abc");
  EXPECT_EQ(replace_every("aXbx", "x", "-", false), "a-b-");
}

TEST(SplitOn, DropsOnlyAnEmptyLastPiece) {
  using V = std::vector<Text>;
  EXPECT_EQ(split_on("a;;b", ";"), (V{"a", "", "b"}));
  EXPECT_EQ(split_on(";a", ";"), (V{"", "a"}));
  EXPECT_EQ(split_on("a;", ";"), (V{"a"}));
  EXPECT_EQ(split_on("x\r\ny\r\n", "\r\n"), (V{"x", "y"}));
  EXPECT_EQ(split_on("", ";"), V{});
  EXPECT_EQ(split_on("ab", ""), (V{"ab"}));
  EXPECT_EQ(split_on(kBar + "|x", "|"), (V{kBar, "x"}));
  EXPECT_EQ(split_on("host\x01user", "\x01"), (V{"host", "user"}));
}

TEST(ToInteger, ReadsLeadingDigits) {
  EXPECT_EQ(to_integer("80"), 80);
  EXPECT_EQ(to_integer(" -12ab"), -12);
  EXPECT_EQ(to_integer("abc"), 0);
  EXPECT_EQ(to_integer("\xA3\xB1\xA3\xB2\xA3\xB3"), 123);  // full-width digits
  EXPECT_EQ(to_integer("+7"), 7);
  EXPECT_EQ(to_integer("4294967297"), 1);  // wraps modulo 2^32
}

TEST(ByteStrings, EndAtTheFirstZeroAsText) {
  EXPECT_EQ(bytes_to_text(Bytes("AB\0C", 4)), "AB");
  EXPECT_EQ(bytes_to_text(""), "");
  EXPECT_EQ(replace_bytes("a\r\nb\r", "\r\n"), "ab\r");
  EXPECT_EQ(replace_bytes("aaa", "aa", "b"), "ba");
}

}  // namespace
}  // namespace mirevo
