/*
 * Checks how code_page_of() tells UTF-8 bytes from GBK ones. A text counts as UTF-8 when all of it
 * is well formed and it holds a sequence of three or more bytes; two-byte sequences alone prove
 * nothing, since pairs of GBK bytes can look the same. Everything else, plain ASCII included, is
 * gbk.
 */
#include "core/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "core/charset.h"

namespace mirevo {
namespace {

// Lets a case be written in readable UTF-8 and tested as the program's bytes.
std::string gbk(std::string_view utf8) { return gb18030_from_utf8(Utf8View(utf8)); }

struct CodePageCase {
  const char* name;
  std::string bytes;
  CodePage expected;
};

void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }

class CodePageOf : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageOf, IsChosenByTheUtf8Evidence) {
  EXPECT_EQ(code_page_of(GetParam().bytes), GetParam().expected);
}

// 小说 is D0 A1 CB B5 in GBK, which also reads as two UTF-8 characters of two bytes; caf\xC3\xA9 has
// the same shape and so goes to gbk too. In Utf8ThenAStrayByte one FF outweighs two good
// three-byte characters. FourByteGb18030 shows that gbk also stands for text with four-byte
// characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageOf,
    ::testing::Values(CodePageCase{"Ascii", "http://example.com/a.zip", CodePage::gbk},
                      CodePageCase{"Utf8Chinese", "http://x/青衣道师.mp4", CodePage::utf8},
                      CodePageCase{"Utf8Emoji", "http://x/\xF0\x9F\x8E\xB5.mp3", CodePage::utf8},
                      CodePageCase{"Utf8KoreanAndLatin", "http://x/Dvo\xC5\x99\xC3\xA1k-한국어.flac",
                                   CodePage::utf8},
                      // GBK names that are valid UTF-8 of two-byte sequences stay GBK.
                      CodePageCase{"GbkXiaoshuo", gbk("http://x/小说.txt"), CodePage::gbk},
                      CodePageCase{"GbkXuexi", gbk("http://x/学习.txt"), CodePage::gbk},
                      CodePageCase{"Utf8OnlyTwoByteLatin", "http://x/caf\xC3\xA9.txt", CodePage::gbk},
                      CodePageCase{"GbkChinese", gbk("http://x/中文.zip"), CodePage::gbk},
                      CodePageCase{"GbkLongName", gbk("http://x/青衣道师第一季全集高清.mp4"), CodePage::gbk},
                      // Anything short of strict UTF-8 is not UTF-8.
                      CodePageCase{"OverlongSlash",
                                   "http://x/\xE0\x80\xAF"
                                   "a",
                                   CodePage::gbk},
                      CodePageCase{"EncodedSurrogate", "http://x/\xED\xA0\x80", CodePage::gbk},
                      CodePageCase{"CutShort", "http://x/\xE9\x9D", CodePage::gbk},
                      CodePageCase{"Utf8ThenAStrayByte", "http://x/青衣\xFF", CodePage::gbk},
                      CodePageCase{"FourByteGb18030", gbk("http://x/ห.txt"), CodePage::gbk}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace mirevo
