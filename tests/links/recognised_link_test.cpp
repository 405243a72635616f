#include "links/recognised_link.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

struct SearchCase {
  Text text;
  std::size_t entry;  // 0: nothing recognised
  Text link;
};

// The service's web root as the program gives it.
constexpr std::string_view web_root = "http://u.115.com";

class RecognisedLinkSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(RecognisedLinkSearch, FindsTheFirstLinkAndCutsThere) {
  const auto found = find_recognised_link(recognised_prefixes(web_root), GetParam().text);
  if (GetParam().entry == 0) {
    EXPECT_FALSE(found.has_value());
    return;
  }
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->entry, GetParam().entry);
  EXPECT_EQ(text_from_link(GetParam().text, *found), GetParam().link);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecognisedLinkSearch,
    ::testing::Values(
        SearchCase{"Thunder://QUFo", thunder_entry, "Thunder://QUFo"},
        // Case is ignored; the link keeps the letters as written.
        SearchCase{"thunder://QUFo", thunder_entry, "thunder://QUFo"},
        // Words before the prefix go; spaces after it go, words stay.
        SearchCase{"see Thunder://QU Fo here", thunder_entry, "Thunder://QUFohere"},
        SearchCase{"line\r\nqqdl://aHR0\r\ncDov\xA1\xA1", qqdl_entry, "qqdl://aHR0cDov"},
        SearchCase{"Flashget://W0 ZM\r\n==&2011", flashget_entry, "Flashget://W0ZM==&2011"},
        SearchCase{"fs2you://abc", fs2you_entry, "fs2you://abc"},
        // An ordinary address counts only in a text without a link.
        SearchCase{"Http://a/ Thunder://QUFo", thunder_entry, "Thunder://QUFo"},
        SearchCase{"Http://a/ http://u.115.com/file/abc", share_page_entry, "http://u.115.com/file/abc"},
        // Else the first in the text, not the first in the list.
        SearchCase{"http://a/ ftp://b/", http_entry, "http://a/ftp://b/"},
        SearchCase{"ftp://b/ http://a/", ftp_entry, "ftp://b/http://a/"},
        SearchCase{"Flashget://W0ZM Thunder://QUFo", flashget_entry, "Flashget://W0ZMThunder://QUFo"},
        SearchCase{"http://u.115.com/file/abc Thunder://QUFo", share_page_entry,
                   "http://u.115.com/file/abcThunder://QUFo"},
        SearchCase{"Thunder://QUFo http://u.115.com/file/abc", thunder_entry,
                   "Thunder://QUFohttp://u.115.com/file/abc"},
        SearchCase{"http://u.115.com/file/abc", share_page_entry, "http://u.115.com/file/abc"},
        SearchCase{"HTTP://U.115.COM/FILE/abc", share_page_entry, "HTTP://U.115.COM/FILE/abc"},
        SearchCase{"http://u.115.com/other", http_entry, "http://u.115.com/other"},
        // A CR LF inside a prefix hides it: the search runs before the cleaning.
        SearchCase{"Thun\r\nder://QUFo", 0, ""},
        // 83 54 is one character: the "T" after 83 does not start a prefix.
        SearchCase{"\x83Thunder://QUFo", 0, ""},
        SearchCase{"\x83\x41Thunder://QUFo", thunder_entry, "Thunder://QUFo"},
        SearchCase{"no link here", 0, ""}, SearchCase{"", 0, ""}));

TEST(RecognisedPrefixes, ShareEntryKeepsTheSchemeOfTheWebRoot) {
  const auto prefixes = recognised_prefixes("https://example.test");
  EXPECT_EQ(prefixes[share_page_entry - 1], "https://example.test/file/");
  const auto found = find_recognised_link(prefixes, "see https://example.test/file/abc");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->entry, share_page_entry);
  EXPECT_EQ(found->at, 4U);
}

TEST(RecognisedPrefixes, ShareEntryCarriesTheWebHost) {
  const auto prefixes = recognised_prefixes("http://example.test");
  ASSERT_EQ(prefixes.size(), 8u);
  EXPECT_EQ(prefixes[share_page_entry - 1], "http://example.test/file/");
  EXPECT_EQ(prefixes[thunder_entry - 1], "Thunder://");
  EXPECT_EQ(prefixes[flashgetx_entry - 1], "flashgetx://");
  EXPECT_EQ(prefixes[http_entry - 1], "Http://");
}

struct CrlfCase {
  Text text;
  Text expected;
};

class StripCrlf : public ::testing::TestWithParam<CrlfCase> {};

TEST_P(StripCrlf, RemovesPairsOnly) { EXPECT_EQ(strip_crlf(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, StripCrlf,
                         ::testing::Values(CrlfCase{"a\r\nb\r\n", "ab"}, CrlfCase{"a\rb\nc", "a\rb\nc"},
                                           CrlfCase{"\r\r\n\n", "\r\n"}, CrlfCase{"", ""},
                                           // The pair goes even after a lead byte: bytes, not characters.
                                           CrlfCase{"\x81\r\nA",
                                                    "\x81"
                                                    "A"}));

}  // namespace
}  // namespace mirevo
