#include "links/schemes.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

// Code page 936 characters whose second byte looks like ASCII.
const Text kBar = "\x81\x7C";              // 亅: second byte is "|"
const Text kBackslash = "\x81\x5C";        // 乗: second byte is "\"
const Text kLetterA = "\x83\x41";          // 傾: second byte is "A"
const Text kChinese = "\xD6\xD0\xCE\xC4";  // 中文

using Convert = Text (*)(std::string_view);

struct ConvertCase {
  const char* name;
  Convert convert;
  Text input;
  Text expected;
};

// Readable test names from the "name" field of a case.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
  return param_info.param.name;
}

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class SchemeConversion : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(SchemeConversion, GivesTheExpectedText) {
  EXPECT_EQ(GetParam().convert(GetParam().input), GetParam().expected);
}

const Text kAddress = "http://example/a.zip";

INSTANTIATE_TEST_SUITE_P(
    Builders, SchemeConversion,
    ::testing::Values(
        ConvertCase{"Thunder", build_thunder_link, kAddress, "Thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa"},
        ConvertCase{"FlashGet", build_flashget_link, kAddress,
                    "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2EuemlwW0ZMQVNIR0VUXQ==&2011"},
        ConvertCase{"Qqdl", build_qqdl_link, kAddress, "qqdl://aHR0cDovL2V4YW1wbGUvYS56aXA="},
        ConvertCase{"Fs2you", build_fs2you_link, kAddress, "Fs2you://aHR0cDovL2V4YW1wbGUvYS56aXA="},
        ConvertCase{"EmptyThunder", build_thunder_link, "", "Thunder://QUFaWg=="},
        ConvertCase{"EmptyFlashGet", build_flashget_link, "", "Flashget://W0ZMQVNIR0VUXVtGTEFTSEdFVF0=&2011"},
        ConvertCase{"EmptyQqdl", build_qqdl_link, "", "qqdl://"},
        ConvertCase{"EmptyFs2you", build_fs2you_link, "", "Fs2you://"},
        // Chinese characters go in as their code page 936 bytes, unchanged.
        ConvertCase{"ChineseQqdl", build_qqdl_link, "http://example/" + Text("\xD6\xD0\xCE\xC4") + ".zip",
                    "qqdl://aHR0cDovL2V4YW1wbGUv1tDOxC56aXA="}),
    case_name<ConvertCase>);

INSTANTIATE_TEST_SUITE_P(
    Decoders, SchemeConversion,
    ::testing::Values(
        // The prefix is dropped by count, whatever its letter case.
        ConvertCase{"Thunder", decode_thunder_link, "thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa", kAddress},
        ConvertCase{"FlashGet", decode_flashget_link,
                    "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2EuemlwW0ZMQVNIR0VUXQ==&2011", kAddress},
        ConvertCase{"FlashGetWithoutSuffix", decode_flashget_link,
                    "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2EuemlwW0ZMQVNIR0VUXQ==", kAddress},
        ConvertCase{
            "FlashGetSinglePad", decode_flashget_link,
            "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2FiLnppcFtGTEFTSEdFVF0=", "http://example/ab.zip"},
        ConvertCase{"Qqdl", decode_qqdl_link, "qqdl://aHR0cDovL2V4YW1wbGUvYS56aXA=", kAddress},
        ConvertCase{"Fs2youBar", decode_fs2you_link,
                    "Fs2you://ZmlsZXMvYWJjL3guemlwfHguemlwfDEwMjQ=", "Http://files/abc/x.zip"},
        // A bar before position 11 does not count.
        ConvertCase{"Fs2youEarlyBar", decode_fs2you_link, "Fs2you://YWJ8Y2RlZmdoaWprbG1u", "ab|cdefghijklmn"},
        ConvertCase{"ThunderTooShort", decode_thunder_link, "Thunder://QUFaWg==", ""},
        ConvertCase{"ThunderOnlyPrefix", decode_thunder_link, "Thunder://", ""},
        ConvertCase{"ThunderShorterThanPrefix", decode_thunder_link, "Thun", ""},
        ConvertCase{"FlashGetOnlyPrefix", decode_flashget_link, "Flashget://&2011", ""},
        ConvertCase{"QqdlOnlyPrefix", decode_qqdl_link, "qqdl://", ""},
        ConvertCase{"Fs2youOnlyPrefix", decode_fs2you_link, "Fs2you:/", ""},
        // A full stop pasted after the link costs nothing of the address.
        ConvertCase{"ThunderStrayFullStop", decode_thunder_link,
                    "Thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa.", kAddress},
        // The decoded text ends at its first zero byte.
        ConvertCase{"QqdlZeroByte", decode_qqdl_link, "qqdl://YQBi", "a"}),
    case_name<ConvertCase>);

// 亅 hides a "|" in its second byte: the bar search steps over it.
TEST(Fs2youLink, BarInsideAChineseCharacterIsNotABar) {
  const Text address = "files/abc/" + kBar + ".zip";
  EXPECT_EQ(decode_fs2you_link(build_fs2you_link(address + "|x.zip|1")), "Http://" + address);
  EXPECT_EQ(decode_fs2you_link(build_fs2you_link(address)), address);
  // Also when the search for a bar starts on the character's second byte.
  const Text early = "012345678" + kBar + "abc";
  EXPECT_EQ(decode_fs2you_link(build_fs2you_link(early)), early);
}

struct Scheme {
  const char* name;
  Convert build;
  Convert decode;
};

void PrintTo(const Scheme& s, std::ostream* os) { *os << s.name; }

class SchemeRoundTrip : public ::testing::TestWithParam<Scheme> {};

TEST_P(SchemeRoundTrip, GivesBackChineseAddresses) {
  for (const Text& address :
       {kAddress, "ftp://host/" + kChinese + "/" + kBar + kBackslash + kLetterA + ".rar",
        "http://x/" + kBackslash + "&" + kLetterA + "&a=1", Text("a")}) {
    EXPECT_EQ(GetParam().decode(GetParam().build(address)), address);
  }
}

INSTANTIATE_TEST_SUITE_P(AllSchemes, SchemeRoundTrip,
                         ::testing::Values(Scheme{"Thunder", build_thunder_link, decode_thunder_link},
                                           Scheme{"FlashGet", build_flashget_link, decode_flashget_link},
                                           Scheme{"Qqdl", build_qqdl_link, decode_qqdl_link},
                                           Scheme{"Fs2you", build_fs2you_link, decode_fs2you_link}),
                         case_name<Scheme>);

}  // namespace
}  // namespace mirevo
