/*
 * Checks that program_text_of_page turns UTF-8 into code page 936 bytes, using four-byte codes for
 * characters that page lacks. The rows of one table feed a single parameterised comparison.
 */
#include "web/response_text.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

struct DecodeCase {
  const char* name;
  std::string utf8;
  std::string gbk;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class PageDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PageDecoding, GivesCodePage936Text) {
  EXPECT_EQ(program_text_of_page(GetParam().utf8), GetParam().gbk);
}

// The two invalid bytes ff and fe each become U+FFFD, written 84 31 a4 37. The NUL row passes the
// length 5, since a plain literal would lose "cd" before the call. Splitting the literals keeps
// "abc" from being read as further hex digits of the escape before it.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageDecoding,
    ::testing::Values(DecodeCase{"Empty", "", ""},
                      DecodeCase{"Ascii", "GET /a?b=1 <html>", "GET /a?b=1 <html>"},
                      DecodeCase{"Chinese", "\xe4\xb8\xad\xe6\x96\x87", "\xd6\xd0\xce\xc4"},
                      // A combining accent stays as the page wrote it.
                      DecodeCase{"CombiningAccentKept", "e\xcc\x81", "e\x81\x30\xbc\x37"},
                      DecodeCase{"NulEndsTheText", std::string("ab\0cd", 5), "ab"},
                      // What code page 936 lacks is kept in four bytes.
                      DecodeCase{"ThaiIsKept", "x\xe0\xb8\x81y", "x\x81\x32\xce\x39y"},
                      DecodeCase{"InvalidUtf8DoesNotStopWhatFollows",
                                 "\xff\xfe"
                                 "abc\xe4\xb8\xad",
                                 "\x84\x31\xa4\x37\x84\x31\xa4\x37"
                                 "abc\xd6\xd0"}),
    [](const ::testing::TestParamInfo<DecodeCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mirevo
