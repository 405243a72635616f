#include "share/text_between.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

struct BetweenCase {
  Text text;
  Text left;
  Text right;
  Text expected;
};

void PrintTo(const BetweenCase& c, std::ostream* out) {
  *out << '"' << c.text << "\" between \"" << c.left << "\" and \"" << c.right << '"';
}

class TextBetween : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetween, CutsBetweenTheFirstMarkers) {
  const BetweenCase& c = GetParam();
  EXPECT_EQ(text_between(c.text, c.left, c.right), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextBetween,
    ::testing::Values(BetweenCase{"a[b]c", "[", "]", "b"}, BetweenCase{"a[b]c[d]", "[", "]", "b"},
                      BetweenCase{"a]b[c", "[", "]", ""},    // right marker only before the left one
                      BetweenCase{"a]b[c]", "[", "]", "c"},  // an earlier right marker is ignored
                      BetweenCase{"a[bc", "[", "]", ""}, BetweenCase{"[]", "[", "]", ""},
                      BetweenCase{"x[", "[", "]", ""}, BetweenCase{"x[", "[", "", ""},
                      BetweenCase{"file_name: 'v'", "file_name: '", "", "v'"},
                      BetweenCase{"abc", "", "b", "a"}, BetweenCase{"abc", "", "a", ""},
                      BetweenCase{"abc", "", "x", ""}, BetweenCase{"abc", "", "", "abc"},
                      BetweenCase{"", "", "", ""}, BetweenCase{"", "[", "]", ""},
                      BetweenCase{"A[b]", "a[", "]", ""},  // case counts
                      BetweenCase{"time: \"2009-06-01 12:00\",", "time: \"", "\"", "2009-06-01 12:00"},
                      // 中 (D6 D0) then 文 (CE C4): "\xD0\xCE" spans the two and is no marker.
                      BetweenCase{"\xD6\xD0\xCE\xC4]", "\xD0\xCE", "]", ""},
                      // 乗 (81 5C) ends in a backslash byte, which is no marker either.
                      BetweenCase{"\x81\x5Cx\\y\\", "\\", "\\", "y"},
                      BetweenCase{"<\xD6\xD0\xCE\xC4>", "<", ">", "\xD6\xD0\xCE\xC4"}));

}  // namespace
}  // namespace mirevo
