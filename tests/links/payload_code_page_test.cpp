#include "links/payload_code_page.h"

#include <gtest/gtest.h>

#include "core/charset.h"
#include "links/link_reader.h"
#include "links/schemes.h"

namespace mirevo {
namespace {

// Readable test names from the "name" field of a case.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
  return param_info.param.name;
}

std::string gbk(std::string_view utf8) { return gb18030_from_utf8(Utf8View(utf8)); }

struct CleanTextCase {
  const char* name;
  std::string bytes;
  bool clean;
};

void PrintTo(const CleanTextCase& c, std::ostream* os) { *os << c.name; }

class CleanText : public ::testing::TestWithParam<CleanTextCase> {};

TEST_P(CleanText, IsTextOfItsCodePageWithoutControlsOrReplacement) {
  EXPECT_EQ(is_clean_text(GetParam().bytes), GetParam().clean);
  // The code page found on the way is the one the bytes are read in.
  const std::optional<CodePage> code_page = clean_code_page(GetParam().bytes);
  ASSERT_EQ(code_page.has_value(), GetParam().clean);
  if (code_page) {
    EXPECT_EQ(*code_page, code_page_of(GetParam().bytes));
  }
  // Clean GBK is converted while it is checked; nothing else is written.
  std::string utf8 = "before|";
  EXPECT_EQ(clean_code_page(GetParam().bytes, utf8), code_page);
  const bool converted = code_page == CodePage::gbk;
  EXPECT_EQ(utf8, "before|" + (converted ? utf8_from_gb18030(GetParam().bytes).bytes() : std::string()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleanText,
    ::testing::Values(CleanTextCase{"Ascii", "http://example.com/a.zip?x=1 2", true},
                      CleanTextCase{"Gbk", gbk("http://x/小说.txt"), true},
                      CleanTextCase{"Gb18030FourBytes", gbk("http://x/ห.txt"), true},
                      CleanTextCase{"Utf8", "http://x/青衣道师.mp4", true},
                      CleanTextCase{"Delete", "http://x/a\x7F.txt", false},
                      CleanTextCase{"Escape", "http://x/a\x1B.txt", false},
                      // Looked at sixteen bytes at a time, then eight, then one.
                      CleanTextCase{"TabInTheFirstSixteen", "http://example.\tcom/files/a.zip", false},
                      CleanTextCase{"DeleteInTheSecondSixteen", "http://example.com/fi\x7Fles/a.zip", false},
                      CleanTextCase{"NewlineInTheLastByte", "http://example.com/files/a.zip\n", false},
                      CleanTextCase{"LongAndClean", "http://example.com/files/2024/a.zip?x=1", true},
                      CleanTextCase{"C1InUtf8", "http://x/青衣\xC2\x9B.mp4", false},
                      // U+0085 and U+FFFD in the program's code page.
                      CleanTextCase{"C1InGb18030", "http://x/a\x81\x30\x81\x35.txt", false},
                      CleanTextCase{"ReplacementInGb18030", "http://x/a\x84\x31\xA4\x37.txt", false},
                      CleanTextCase{"ReplacementInUtf8", "http://x/青衣\xEF\xBF\xBD.mp4", false},
                      CleanTextCase{"C1BeforeTheUtf8Evidence", "http://x/\xC2\x85青衣.mp4", false},
                      // Four bytes of the code page's form that name no character.
                      CleanTextCase{"UnassignedFourBytes", "http://x/a\x84\x32\x81\x30.txt", false},
                      CleanTextCase{"LoneLeadByte", "http://x/a\xD6", false},
                      CleanTextCase{"BadPairAfterFourBytes", gbk("http://x/ห") + "\x81\x20.txt", false},
                      CleanTextCase{"PairsAfterFourBytes", gbk("http://x/ห/小说.txt"), true},
                      CleanTextCase{"NeitherCodePage", "http://x/caf\xE9.txt", false}),
    case_name<CleanTextCase>);

using Builder = Text (*)(std::string_view);

struct AddressCase {
  const char* name;
  std::string address;  // UTF-8
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class AddressesThroughEveryScheme : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressesThroughEveryScheme, ComeBackWithEveryCharacter) {
  const Text address = gb18030_from_utf8(Utf8View(GetParam().address));
  for (const LinkScheme& scheme : link_schemes()) {
    if (!scheme.built) continue;
    const Text link = link_for_address(scheme, address);
    EXPECT_EQ(link.find('?'), Text::npos) << link;
    EXPECT_EQ(utf8_from_gb18030(address_in_link(scheme, link)).bytes(), GetParam().address) << scheme.name;
    EXPECT_EQ(address_texts(read_links(link)), std::vector<Text>{address}) << scheme.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressesThroughEveryScheme,
                         ::testing::Values(AddressCase{"Chinese", "http://example.com/电影/青衣道师.mp4"},
                                           AddressCase{"Korean", "http://example.kr/드라마/한국어 자막.smi"},
                                           AddressCase{"Thai", "http://example.th/เพลง/สวัสดี.mp3"},
                                           AddressCase{"ChineseAndKorean", "ftp://x.cn/中文-한국어.zip"},
                                           // Characters GBK lacks whose UTF-8 would read as GBK.
                                           AddressCase{"CzechAndArabic", "http://x.cz/Dvořák-مرحبا.flac"},
                                           // GBK characters whose GBK bytes would read as UTF-8 (你好).
                                           AddressCase{"GbkThatReadsAsUtf8", "http://x.cn/浣犲ソ.txt"},
                                           AddressCase{"Emoji", "http://x.cn/🎵 music.mp3"}),
                         case_name<AddressCase>);

// An address that code page 936 holds whole keeps today's GBK link byte for byte.
TEST(AddressesThroughEveryScheme, GbkAddressesKeepTheirLinks) {
  EXPECT_EQ(build_qqdl_link(gb18030_from_utf8("http://example/中文.zip")),
            "qqdl://aHR0cDovL2V4YW1wbGUv1tDOxC56aXA=");
  EXPECT_EQ(build_thunder_link(gb18030_from_utf8("http://x.cn/小说.txt")),
            "Thunder://QUFodHRwOi8veC5jbi/Qocu1LnR4dFpa");
}

// Korean goes into the link as UTF-8, which every peer reads.
TEST(AddressesThroughEveryScheme, OthersAreCarriedInUtf8) {
  EXPECT_EQ(build_qqdl_link(gb18030_from_utf8("http://x.kr/한.mp4")), "qqdl://aHR0cDovL3gua3Iv7ZWcLm1wNA==");
}

}  // namespace
}  // namespace mirevo
