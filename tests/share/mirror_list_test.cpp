// The mirror answer, GBK or UTF-8 as the service writes it, read into the
// addresses it names.
#include "share/mirror_list.h"

#include <gtest/gtest.h>

#include <string>

#include "core/charset.h"

namespace mirevo {
namespace {

std::string gbk(std::string_view utf8) { return gb18030_from_utf8(Utf8View(utf8)); }

// An answer listing `url` as telecom's, then a unicom entry and a last one.
std::string answer_with(std::string_view url, std::string_view telecom = R"(\u7535\u4fe1)") {
  return R"({"state":true,"urls":[{"url":")" + std::string(url) + R"(","desc":")" + std::string(telecom) +
         R"("},{"url":"http:\/\/u\/1.zip","desc":"\u8054\u901a"},{"url":"http:\/\/b\/1.zip","desc":"x"}]})";
}

struct MirrorCase {
  const char* name;
  std::string answer;
  std::string telecom;  // UTF-8
};

void PrintTo(const MirrorCase& c, std::ostream* os) { *os << c.name; }

class MirrorList : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(MirrorList, NamesEachAddressAsWritten) {
  RegexMatcher matcher;
  matcher.compile(Text(mirror_pattern));
  const ShareMirrors mirrors = read_mirror_list(matcher, GetParam().answer);
  EXPECT_EQ(utf8_from_gb18030(mirrors.telecom).bytes(), GetParam().telecom);
  EXPECT_EQ(mirrors.unicom, "http://u/1.zip");
  EXPECT_EQ(mirrors.backup, "http://b/1.zip");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MirrorList,
    ::testing::Values(
        MirrorCase{"EscapedSlashes", answer_with(R"(http:\/\/t\/a.zip)"), "http://t/a.zip"},
        // Raw UTF-8 Chinese, as a JSON answer of today may carry it: once
        // read as GBK, with a backslash after 中 kept as its last byte.
        MirrorCase{"RawUtf8", answer_with(R"(http:\/\/t\/中\/文件.zip)"), "http://t/中/文件.zip"},
        MirrorCase{"RawUtf8Description", answer_with(R"(http:\/\/t\/a.zip)", "电信"), "http://t/a.zip"},
        MirrorCase{"RawGbk", gbk(answer_with(R"(http:\/\/t\/中\/文件.zip)")), "http://t/中/文件.zip"},
        // 乗's second byte in GBK is a backslash: it is no escape.
        MirrorCase{"GbkSecondByteBackslash", gbk(answer_with(R"(http:\/\/t\/乗.zip)")), "http://t/乗.zip"},
        MirrorCase{"UnicodeEscapes", answer_with(R"(http:\/\/t\/\u4e2d.zip)"), "http://t/中.zip"},
        MirrorCase{"EscapedBackslash", answer_with(R"(http:\/\/t\/a\\b.zip)"), "http://t/a\\b.zip"},
        // A backslash that escapes nothing JSON knows is dropped, as always.
        MirrorCase{"StrayBackslash", answer_with(R"(http:\x/t/a.zip)"), "http:x/t/a.zip"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(MirrorList, AnAnswerWithoutEntriesNamesNone) {
  RegexMatcher matcher;
  matcher.compile(Text(mirror_pattern));
  const ShareMirrors mirrors = read_mirror_list(matcher, R"({"state":false,"msg":"\u9519"})");
  EXPECT_TRUE(mirrors.telecom.empty() && mirrors.unicom.empty() && mirrors.backup.empty());
}

TEST(MirrorList, AnEntryWhoseAddressIsAnEscapedZeroIsNone) {
  RegexMatcher matcher;
  matcher.compile(Text(mirror_pattern));
  const ShareMirrors mirrors = read_mirror_list(
      matcher, R"({"url":"http:\/\/t\/a.zip","desc":"\u7535\u4fe1"},{"url":"\u0000","desc":"x"})");
  EXPECT_EQ(mirrors.telecom, "http://t/a.zip");
  EXPECT_EQ(mirrors.backup, "http://t/a.zip");
}

}  // namespace
}  // namespace mirevo
