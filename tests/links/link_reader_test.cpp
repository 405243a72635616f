/*
 * Feeds pasted text holding download links to read_links and checks the addresses, schemes and
 * spans that come back. The WildCase tables go through first_address_utf8, which converts the
 * pasted UTF-8 to GB18030, reads it, and converts the first address back, so a payload read in the
 * wrong code page shows up as different characters. The ReadCase table and the single tests look
 * at the links themselves: their order, their byte offsets in the converted text, how deep nesting
 * is followed and how a broken link is put back on one line. A link that holds no address still
 * gives an entry, with an empty address; a text without links gives no entry.
 */
#include "links/link_reader.h"

#include <gtest/gtest.h>

#include "core/charset.h"

namespace mirevo {
namespace {

// Readable test names from the "name" field of a case.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
  // GoogleTest builds the test's name from this, so a name has to be unique within its suite
  // instantiation and hold only ASCII letters, digits or underscores.
  return param_info.param.name;
}

// Every address below is written in UTF-8; the program holds its own code page.
std::string first_address_utf8(std::string_view pasted) {
  // Only the first link is compared, so a case here says nothing about links found after it; the
  // ReadCase table checks those.
  const std::vector<Text> addresses = address_texts(read_links(gb18030_from_utf8(Utf8View(pasted))));
  return addresses.empty() ? "<no link>" : utf8_from_gb18030(addresses.front()).bytes();
}

// One pasted text and the address its first link must give, both in UTF-8. An empty address means
// that a link was found but holds none; "<no link>" means that nothing was found.
struct WildCase {
  const char* name;
  std::string pasted;
  std::string address;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WildCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const WildCase& c, std::ostream* os) { *os << c.name; }

class LinksInTheWild : public ::testing::TestWithParam<WildCase> {};

// The suites below share this one body, so a new case needs only a table row.
TEST_P(LinksInTheWild, GiveTheAddressTheirMakerMeant) {
  EXPECT_EQ(first_address_utf8(GetParam().pasted), GetParam().address);
}

// The payload is "AA", the 44-byte address and "ZZ": 48 bytes, a multiple of three, so its 64
// characters end without "=". Cases that append a slash, a word or another link rely on this, as
// no padding marks where the payload stops.
const std::string kSetupLink = "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvc2V0dXArdjIuZXhlP3g9MVpa";
// The plus sign in the file name must come back as a plus; unescaping the decoded address the way
// a form decoder does would make it a space.
const std::string kSetup = "http://dl.example.com/files/setup+v2.exe?x=1";
// Long enough to be broken several times: 10 characters of prefix and 196 of payload, which hold
// "AA", the 143 UTF-8 bytes of kLong and "ZZ". Broken at 76 columns, the first piece has 66
// payload characters, so the break falls two characters into a group of four and the pieces can't
// be decoded one by one.
const std::string kLongLink =
    "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh"
    "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWEv6Z2S6KGj6YGT5biI6Z2S6KGj6YGT5biI6Z2S6KGj"
    "6YGT5biILm1wNFpa";
const std::string kLong = "http://dl.example.com/" + std::string(80, 'a') + "/青衣道师青衣道师青衣道师.mp4";

// Cuts the text into pieces of the given width with the break between them and none after the
// last. The 206 characters of kLongLink at width 76 give pieces of 76, 76 and 54 with two breaks;
// a text no longer than the width comes back unchanged. The width must not be zero, or the loop
// would never advance.
std::string broken_every(std::string_view text, std::size_t width, std::string_view line_break) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); at += width) {
    if (at > 0) out += line_break;
    out += text.substr(at, width);
  }
  return out;
}

std::string replaced(std::string text, std::string_view from, std::string_view to, std::size_t start = 10) {
  // The search goes on behind the text just put in, so a replacement that contains the searched
  // text is not replaced again. The searched text must not be empty: it would match at each step
  // without end.
  for (std::size_t at = text.find(from, start); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The payload does not say which code page it is in, so the reader has to tell from the bytes.
// Both names in GbkOldSite are hard ones: 学习 is D1 A7 CF B0 in GBK, and each of these pairs also
// has the form of a two-byte UTF-8 character.
INSTANTIATE_TEST_SUITE_P(
    CodePages, LinksInTheWild,
    ::testing::Values(
        WildCase{
            "Utf8MovieSite",
            "thunder://QUFodHRwOi8vZGw2MjMuODBzLmltOjkyMC8xOTA0L+mdkuiho+mBk+W4iC/pnZLooaPpgZPluIgubXA0Wlo=",
            "http://dl623.80s.im:920/1904/青衣道师/青衣道师.mp4"},
        WildCase{"GbkOldSite", "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20v0KHLtS/Rp8+wLnR4dFpa",
                 "http://dl.example.com/小说/学习.txt"},
        // 小说 in GBK is valid two-byte UTF-8 (С˵): it stays GBK.
        WildCase{"GbkThatLooksLikeUtf8", "thunder://QUFodHRwOi8veC5jbi/Qocu1LnR4dFpa",
                 "http://x.cn/小说.txt"},
        WildCase{"Utf8Qqdl", "qqdl://aHR0cDovL3guY24vZGwv6Z2S6KGjLm1wNA==", "http://x.cn/dl/青衣.mp4"}),
    case_name<WildCase>);

// The hard part here is where a payload ends. A slash is itself a Base64 character, yet one after
// the padding, or after the 64 complete characters of kSetupLink, must not count. The word
// "thanks" is made of Base64 letters too, so a space before it has to end the link, while the
// spaces and line breaks inside kLongLink must be skipped and its pieces joined.
INSTANTIATE_TEST_SUITE_P(
    Payloads, LinksInTheWild,
    ::testing::Values(
        WildCase{"Plain", kSetupLink, kSetup},
        WildCase{"PercentEscapedBase64", replaced(replaced(kSetupLink, "+", "%2B"), "/", "%2f"), kSetup},
        WildCase{"UrlSafeAlphabet", replaced(replaced(kSetupLink, "+", "-"), "/", "_"), kSetup},
        WildCase{"NumericEntities", replaced(replaced(kSetupLink, "+", "&#43;"), "/", "&#x2F;"), kSetup},
        WildCase{"PaddingEscaped", "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYWIuemlwWlo%3D",
                 "http://example.com/ab.zip"},
        WildCase{"BrowserSlashAfterPadding", "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYWIuemlwWlo=/",
                 "http://example.com/ab.zip"},
        WildCase{"BrowserSlashWithoutPadding", kSetupLink + "/", kSetup},
        WildCase{"WordAfterASpace", kSetupLink + " thanks", kSetup},
        WildCase{"ChineseAfterASpace", kSetupLink + "\xE3\x80\x80下载", kSetup},
        WildCase{"InsideHtml", "<a href=\"" + kSetupLink + "\">下载</a>", kSetup},
        WildCase{"BrokenAt76Columns", broken_every(kLongLink, 76, "\r\n"), kLong},
        WildCase{"BrokenByAChatProgram", broken_every(kLongLink, 50, "\n"), kLong},
        WildCase{"BrokenWithSpaces", broken_every(kLongLink, 64, " \t"), kLong},
        WildCase{"BrokenWithFullWidthSpaces", broken_every(kLongLink, 64, "\xE3\x80\x80"), kLong}),
    case_name<WildCase>);

INSTANTIATE_TEST_SUITE_P(
    Forms, LinksInTheWild,
    ::testing::Values(
        WildCase{
            "FlashGetInsideThunder",
            "thunder://QUFGbGFzaGdldDovL1cwWk1RVk5JUjBWVVhXaDBkSEE2THk5a2JDNWxlR0Z0Y0d4bExtTnZiUzloTDdYbjA3QX"
            "ViV3QyVzBaTVFWTklSMFZVWFE9PSYyMDExWlo=",
            "http://dl.example.com/a/电影.mkv"},
        // An address that mentions a link in its query string is an address.
        WildCase{"LinkInAQueryString",
                 "thunder://QUFodHRwOi8vc2l0ZS5leGFtcGxlL2p1bXA/"
                 "dT10aHVuZGVyOi8vUVVGb2RIUndPaTh2WlhoaGJYQnNaUzloTG5wcGNGcGFaWg==",
                 "http://site.example/jump?u=thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa"},
        WildCase{
            "FlashGetEntitySuffix",
            "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS9hL7Xn07AubWt2W0ZMQVNIR0VUXQ==&amp;2011",
            "http://dl.example.com/a/电影.mkv"},
        WildCase{"FlashGetClosedWithSlash",
                 "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS9hLnppcFsvRkxBU0hHRVRd&2011",
                 "http://dl.example.com/a.zip"},
        // One unescaping: the %2520 the converter made of %20 is %20 again.
        WildCase{"WholeAddressEscaped",
                 "thunder://"
                 "QUFodHRwJTNBJTJGJTJGZGwuZXhhbXBsZS5jb20lMkYlRTklOUQlOTIlRTglQTElQTMubXA0JTNGYSUzRDElMjZi"
                 "JTNEJTI1MjBaWg==",
                 "http://dl.example.com/青衣.mp4?a=1&b=%20"},
        WildCase{"MagnetKeepsItsEscapes",
                 "thunder://"
                 "QUFtYWduZXQ6P3h0PXVybjpidGloOjAxMjM0NTY3ODlhYmNkZWYwMTIzNDU2Nzg5YWJjZGVmMDEyMzQ1NjcmZG49"
                 "JUU5JTlEJTkyWlo=",
                 "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=%E9%9D%92"},
        WildCase{"Ed2kInThunder",
                 "thunder://"
                 "QUFlZDJrOi8vfGZpbGV8tefTsC5ybXZifDEwMjR8MDEyMzQ1Njc4OUFCQ0RFRjAxMjM0NTY3ODlBQkNERUZ8L1pa",
                 "ed2k://|file|电影.rmvb|1024|0123456789ABCDEF0123456789ABCDEF|/"},
        WildCase{"FlashGetEd2kUtf8Name",
                 "flashgetx://|mhts|6Z2S6KGj6YGT5biILm1wNA==|734003200|4F3A6B0C2D1E9F8A7B6C5D4E3F2A1B0C|/",
                 "ed2k://|file|青衣道师.mp4|734003200|4F3A6B0C2D1E9F8A7B6C5D4E3F2A1B0C|/"},
        WildCase{"FlashGetEd2kGbkName",
                 "FlashGetX://|MHTS|tefTsC5ybXZi|1024|0123456789ABCDEF0123456789ABCDEF|/",
                 "ed2k://|file|电影.rmvb|1024|0123456789ABCDEF0123456789ABCDEF|/"},
        WildCase{"FlashGetEd2kCutShort", "flashgetx://|mhts|tefTsC5ybXZi|1024", ""},
        WildCase{"RayFileWithItsScheme", "Fs2you://aHR0cDovL3guY24vZmlsZXMvYWJjL2EuemlwfGEuemlwfDEwMjQ=",
                 "http://x.cn/files/abc/a.zip"},
        WildCase{"RayFileWithoutScheme",
                 "Fs2you://ZmlsZXMvYWJjL3guemlwfHguemlwfDEwMjQ=", "Http://files/abc/x.zip"},
        WildCase{"Junk", "thunder://!!!", ""}, WildCase{"NoLink", "http://example.com/a.zip", "<no link>"}),
    case_name<WildCase>);

// Several refused payloads below hold this same address, so their empty result comes from the
// damaged wrapper: ThunderOneZ decodes to "AA", this address and a single "Z".
const std::string kReport = "http://dl.example.com/files/report.pdf";

// A wrapper is cut off only where it stands whole; without one, the decoded
// text must itself be an address.
INSTANTIATE_TEST_SUITE_P(
    Wrappers, LinksInTheWild,
    ::testing::Values(
        WildCase{"ThunderWithoutWrapper", "thunder://aHR0cHM6Ly9kbC5leGFtcGxlLmNvbS90b29scy9zZXR1cC5leGU=",
                 "https://dl.example.com/tools/setup.exe"},
        WildCase{"ThunderMagnetWithoutWrapper",
                 "thunder://bWFnbmV0Oj94dD11cm46YnRpaDowMTIzNDU2Nzg5YWJjZGVmMDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3",
                 "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567"},
        WildCase{"FlashGetWithoutWrapper",
                 "Flashget://aHR0cDovL2RsLmV4YW1wbGUuY29tL2ZpbGVzL3JlcG9ydC5wZGY=&2011", kReport},
        WildCase{
            "ThunderLinkWithoutWrapperInsideQqdl",
            "qqdl://dGh1bmRlcjovL2FIUjBjSE02THk5a2JDNWxlR0Z0Y0d4bExtTnZiUzkwYjI5c2N5OXpaWFIxY0M1bGVHVT0=",
            "https://dl.example.com/tools/setup.exe"},
        WildCase{"ThunderOneZ", "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZlo=", ""},
        WildCase{"ThunderAF", "thunder://QUZodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZlpa", ""},
        WildCase{"ThunderWithoutZZ",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZg==", ""},
        WildCase{"ThunderWithoutZZOrPadding",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZg", ""},
        WildCase{"ThunderBareTextThatIsNoAddress",
                 "thunder://ZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZg==", ""},
        WildCase{"FlashGetOpeningOnly",
                 "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS9maWxlcy9yZXBvcnQucGRm&2011", ""},
        WildCase{"FlashGetClosingOnly",
                 "Flashget://aHR0cDovL2RsLmV4YW1wbGUuY29tL2ZpbGVzL3JlcG9ydC5wZGZbRkxBU0hHRVRd&2011", ""}),
    case_name<WildCase>);

// Bytes that are no text, and control characters, give no address at all.
INSTANTIATE_TEST_SUITE_P(
    NoAddress, LinksInTheWild,
    ::testing::Values(
        WildCase{"NotBase64", "thunder://invalid", ""},
        WildCase{"NotBase64AtAll", "thunder://not-valid!!!", ""},
        WildCase{"ZeroByteInside",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZgAuZXhlWlo=", ""},
        WildCase{"CrLfInside",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZg0KWC1FdmlsOiAxWlo=", ""},
        WildCase{"TabInside", "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0CS5wZGZaWg==", ""},
        WildCase{"C1ControlInUtf8",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMv6Z2S6KGjwoUubXA0Wlo=", ""},
        WildCase{"ReplacementCharacter",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMv6Z2S6KGj77+9Lm1wNFpa", ""},
        WildCase{"Latin1Byte", "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvY2Fm6S50eHRaWg==", ""},
        WildCase{"HalfACharacter", "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMv1lpa", ""},
        WildCase{"QqdlLatin1Byte", "qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29tL2NhZukudHh0", ""},
        WildCase{"ReferenceToALineBreak", "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vYS5yYXImIzEwO1pa", ""},
        // QQ Whirlwind and RayFile links carry any text.
        WildCase{"QqdlAnyText", "qqdl://yM7S4s7E19YgYW55IHRleHQ=", "任意文字 any text"}),
    case_name<WildCase>);

// Forms other tools write.
INSTANTIATE_TEST_SUITE_P(
    OtherTools, LinksInTheWild,
    ::testing::Values(
        // A form decoder turned the payload's "+" into a space.
        WildCase{"PlusTurnedIntoASpaceGbkEd2k",
                 "thunder://QUFlZDJrOi8vfGZpbGV8x "
                 "DSwrXAyqYucm12Ynw3MzQwMDMyMDB8NEYzQTZCMEMyRDFFOUY4QTdCNkM1RDRFM0YyQT"
                 "FCMEN8L1pa",
                 "ed2k://|file|青衣道师.rmvb|734003200|4F3A6B0C2D1E9F8A7B6C5D4E3F2A1B0C|/"},
        WildCase{"PlusTurnedIntoASpaceUtf8",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20v5Ymn6ZuGL esrDHpm4YubWt2Wlo=",
                 "http://dl.example.com/剧集/第1集.mkv"},
        WildCase{"PlusTurnedIntoASpaceInAFlashGetEd2kName",
                 "flashgetx://|mhts|x DSwrXAyqa12jG8ry5tcDQ=|734003200|4F3A6B0C2D1E9F8A7B6C5D4E3F2A1B0C|/",
                 "ed2k://|file|青衣道师第1集.mp4|734003200|4F3A6B0C2D1E9F8A7B6C5D4E3F2A1B0C|/"},
        // Base64 blocks each padded on its own, then glued together.
        WildCase{"TwoPaddedBlocks", "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vc29mdC9hLnJhcg==Wlo=",
                 "http://dl.example.com/soft/a.rar"},
        WildCase{"ThreePaddedBlocks", "thunder://QUE=aHR0cDovL2RsLmV4YW1wbGUuY29tL3NvZnQvYS5yYXI=Wlo=",
                 "http://dl.example.com/soft/a.rar"},
        // An address HTML-escaped before it was encoded; references are turned back once.
        WildCase{"AmpersandReference",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZG93bi5waHA/aWQ9MyZhbXA7ZmlsZT1hLnJhclpa",
                 "http://dl.example.com/down.php?id=3&file=a.rar"},
        WildCase{"AmpersandReferenceTurnedBackOnce",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZG93bi5waHA/aWQ9MyZhbXA7YW1wO2ZpbGU9YS5yYXJaWg==",
                 "http://dl.example.com/down.php?id=3&amp;file=a.rar"},
        WildCase{"NumericReferencesInAnAsciiAddress",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vJiMzODczODsmI3g4ODYzOy5tcDQ/YT0xJiMzODtiPTJaWg==",
                 "http://dl.example.com/青衣.mp4?a=1&b=2"},
        WildCase{"NumericReferencesInAUtf8Address",
                 "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20v6Z2S6KGjLyYjMzY5NDc7JiMyNDA3MjsubXA0Wlo=",
                 "http://dl.example.com/青衣/道师.mp4"}),
    case_name<WildCase>);

// The same character is treated in two ways. The first payload has 59 characters without its space
// and 60, a multiple of four, with a plus in its place, so the space stands for a lost plus. In
// the second link the blanks only separate pieces and must vanish.
TEST(ReadLinks, OnOneLineKeepTheSpacesTheyReadAsPlus) {
  const Text pasted = "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20v5Ymn6ZuGL esrDHpm4YubWt2Wlo= thanks";
  const std::vector<LinkInText> links = read_links(pasted);
  ASSERT_EQ(links.size(), 1U);
  // A link holds offsets and not its own text, so this call needs the very text that read_links
  // was given. The trailing " thanks" must stay out of the result.
  EXPECT_EQ(link_on_one_line(pasted, links[0]),
            "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20v5Ymn6ZuGL+esrDHpm4YubWt2Wlo=");
  const std::string broken_text = broken_every(kLongLink, 64, " \t");
  const std::vector<LinkInText> broken = read_links(broken_text);
  ASSERT_EQ(broken.size(), 1U);
  EXPECT_EQ(link_on_one_line(broken_text, broken[0]), kLongLink);
}

// Each level wraps the one below it; five levels are followed, not six.
TEST(NestedLinks, AreFollowedFiveLevelsDeep) {
  // The innermost address, which is what remains when all the levels around it have been taken
  // off.
  Text link = "http://example.com/a.zip";
  // Odd levels are qqdl links and even ones thunder links, so the prefix of what is left tells
  // where the reader stopped. The bound of six is one more than nesting_limit and has to move with
  // it.
  for (int level = 1; level <= 6; ++level) {
    link = level % 2 == 0 ? build_thunder_link(link) : build_qqdl_link(link);
    // at() throws when no link was found, which fails the test, where an index would read past the
    // end of an empty vector.
    const Text address = address_texts(read_links(link)).at(0);
    if (level <= nesting_limit) {
      EXPECT_EQ(address, "http://example.com/a.zip") << level;
    } else {
      // Level six is a thunder link; taking off five levels leaves level one, the qqdl link, which
      // is given back as it stands.
      EXPECT_TRUE(address.starts_with("qqdl://")) << address;
    }
  }
}

TEST(SeveralLinks, AreFoundInTheirOrder) {
  // The flashget payload closes with "[/FLASHGET]" and is followed by "&2011", which is no part of
  // the Base64 but belongs to the link.
  const std::string pasted =
      "第1集 " + kSetupLink + "\r\n第2集 qqdl://aHR0cDovL3guY24vZGwv6Z2S6KGjLm1wNA==\r\n" +
      "第3集 Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS9hLnppcFsvRkxBU0hHRVRd&2011";
  const std::vector<Text> addresses = address_texts(read_links(gb18030_from_utf8(Utf8View(pasted))));
  ASSERT_EQ(addresses.size(), 3u);
  EXPECT_EQ(utf8_from_gb18030(addresses[0]).bytes(), kSetup);
  EXPECT_EQ(utf8_from_gb18030(addresses[1]).bytes(), "http://x.cn/dl/青衣.mp4");
  EXPECT_EQ(utf8_from_gb18030(addresses[2]).bytes(), "http://dl.example.com/a.zip");

  // Spans count bytes of the converted text, so they must be applied to it and not to the UTF-8
  // string. "第1集 " takes 6 bytes here and 8 in UTF-8, which would shift the first link by two.
  const Text program_text = gb18030_from_utf8(Utf8View(pasted));
  const std::vector<LinkInText> links = read_links(program_text);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(program_text.substr(links[0].start, links[0].length), kSetupLink);
  EXPECT_EQ(links[2].scheme->prefix, flashget_prefix);
  // The span runs to the end of the suffix, so cutting a link out of the text leaves no "&2011"
  // behind.
  EXPECT_TRUE(program_text.substr(links[2].start, links[2].length).ends_with("&2011"));
}

TEST(SeveralLinks, OneOnEachLineWithoutSeparators) {
  // A line break alone does not end a link, and the letters of "thunder" could be payload as well.
  // With no padding on kSetupLink, only the second prefix shows that a new link starts.
  const std::string two = kSetupLink + "\n" + kSetupLink;
  EXPECT_EQ(address_texts(read_links(two)), (std::vector<Text>{kSetup, kSetup}));
  // Here the break between the two links is the same "\n" as the breaks inside them.
  const std::string broken = broken_every(kLongLink, 76, "\n") + "\n" + broken_every(kLongLink, 76, "\n");
  // The expected addresses are converted because kLong has Chinese characters; kSetup above is
  // ASCII, which has the same bytes in both encodings.
  EXPECT_EQ(address_texts(read_links(broken)),
            (std::vector<Text>{gb18030_from_utf8(Utf8View(kLong)), gb18030_from_utf8(Utf8View(kLong))}));
}

// What read_links must give for one link: its scheme, its text (the span is
// where that text stands, after the link before), and its address in UTF-8,
// "" for none.
struct ExpectedLink {
  // The scheme's name, such as "flashgetx", and not the prefix as pasted. It is a view, so it
  // should point at a literal that outlives the test.
  std::string_view scheme;
  // Must repeat the pasted text exactly, letter case and inner line breaks included, since the
  // test searches for it to learn the expected start.
  std::string text;
  std::string address;
};

struct ReadCase {
  const char* name;
  std::string pasted;  // UTF-8
  // In the order of the text, with an entry for a link that holds no address; an empty list means
  // that no link may be found.
  std::vector<ExpectedLink> links;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// This link, kFlashGet and kQqdl carry the same kAddress, in "AA" and "ZZ", in "[FLASHGET]"
// markers and bare. kRayFile and kEd2k carry other contents, so their expected addresses are
// written out in the table.
const std::string kThunder = "Thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa";
const std::string kFlashGet = "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2EuemlwW0ZMQVNIR0VUXQ==&2011";
const std::string kQqdl = "qqdl://aHR0cDovL2V4YW1wbGUvYS56aXA=";
const std::string kRayFile = "Fs2you://ZmlsZXMvYWJjL3guemlwfHguemlwfDEwMjQ=";
const std::string kEd2k =
    "flashgetx://|mhts|6Z2S6KGj6YGT5biILm1wNA==|734003200|4F3A6B0C2D1E9F8A7B6C5D4E3F2A1B0C|/";
const std::string kAddress = "http://example/a.zip";

class ReadLinksTable : public ::testing::TestWithParam<ReadCase> {};

// Expected starts are searched for rather than written as numbers, so a case can be edited without
// counting bytes.
TEST_P(ReadLinksTable, GiveEachLinkItsSchemeSpanAndAddress) {
  const Text pasted = gb18030_from_utf8(Utf8View(GetParam().pasted));
  const std::vector<LinkInText> links = read_links(pasted);
  const std::vector<ExpectedLink>& expected = GetParam().links;
  ASSERT_EQ(links.size(), expected.size());
  // The search starts behind the previous link because a text can stand twice, as kThunder does in
  // BrokenOnesBetween; a search from the beginning would give the last link the place of the
  // first.
  std::size_t after_previous = 0;
  for (std::size_t i = 0; i < links.size(); ++i) {
    // Converted before it is searched and measured, as start and length count bytes of the
    // program's code page.
    const Text text = gb18030_from_utf8(Utf8View(expected[i].text));
    EXPECT_EQ(links[i].scheme->name, expected[i].scheme) << i;
    EXPECT_EQ(links[i].start, pasted.find(text, after_previous)) << i;
    EXPECT_EQ(links[i].length, text.size()) << i;
    // The address is optional and is read only when present; a link without one is compared as "".
    EXPECT_EQ(links[i].address ? utf8_from_gb18030(links[i].address->program_text()).bytes() : "",
              expected[i].address)
        << i;
    after_previous = links[i].start + links[i].length;
  }
  if (!links.empty()) {
    // The second argument limits how many links are returned. Stopping after one must not change
    // that link's span, even where more links follow it in the text.
    const std::vector<LinkInText> first = read_links(pasted, 1);
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].start, links[0].start);
    EXPECT_EQ(first[0].length, links[0].length);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadLinksTable,
    ::testing::Values(ReadCase{"EachScheme",
                               "迅雷 " + kThunder + "，快车：" + kFlashGet + "\r\n" + kQqdl + " " + kRayFile +
                                   "\t" + kEd2k + " 谢谢",
                               {{"thunder", kThunder, kAddress},
                                {"flashget", kFlashGet, kAddress},
                                {"qqdl", kQqdl, kAddress},
                                {"fs2you", kRayFile, "Http://files/abc/x.zip"},
                                {"flashgetx", kEd2k,
                                 "ed2k://|file|青衣道师.mp4|734003200|4F3A6B0C2D1E9F8A7B6C5D4E3F2A1B0C|/"}}},
                      // A link that holds no address keeps its place and its span.
                      ReadCase{"BrokenOnesBetween",
                               kThunder + " thunder://invalid " + kQqdl +
                                   // "[FLASHGET]http://example/a.zipZ": the closing marker lost
                                   " Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2EuemlwWg== " + kThunder,
                               {{"thunder", kThunder, kAddress},
                                {"thunder", "thunder://invalid", ""},
                                {"qqdl", kQqdl, kAddress},
                                {"flashget", "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2EuemlwWg==", ""},
                                {"thunder", kThunder, kAddress}}},
                      // The span of a link broken over lines covers its pieces and their breaks.
                      ReadCase{"BrokenOverLines",
                               "下载：" + broken_every(kLongLink, 76, "\r\n") + " 镜像 " + kSetupLink,
                               {{"thunder", broken_every(kLongLink, 76, "\r\n"), kLong},
                                {"thunder", kSetupLink, kSetup}}},
                      // Prefixes in any letter case; a bare prefix holds nothing, and the next
                      // scheme's name ends it.
                      ReadCase{"LetterCase",
                               "QQDL://aHR0cDovL2V4YW1wbGUvYS56aXA= mythunder:// " + kThunder,
                               {{"qqdl", "QQDL://aHR0cDovL2V4YW1wbGUvYS56aXA=", kAddress},
                                {"thunder", "thunder://", ""},
                                {"thunder", kThunder, kAddress}}},
                      ReadCase{"NoLink", "see http://example/a.zip", {}}),
    case_name<ReadCase>);

}  // namespace
}  // namespace mirevo
