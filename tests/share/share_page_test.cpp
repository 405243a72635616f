/*
 * Checks how read_share_page turns the GB18030 text of a page into a SharePage: a state, the file
 * facts and the address of the download query. Saved pages pass through read_saved, while short
 * pages written in the tests go in directly. Together the cases fix how the state is chosen:
 * expired beats missing, a query block means served, file facts without one mean guest, and a page
 * with neither is not_share_page.
 */
#include "share/share_page.h"

#include <gtest/gtest.h>

#include "core/charset.h"
#include "service_stand_in.h"

namespace mirevo {
namespace {

// The saved pages are UTF-8 and are recoded before they are read, so an expected value with
// Chinese text has to go through gb18030_from_utf8 as well.
SharePage read_saved(const std::string& name) {
  return read_share_page(gb18030_from_utf8(Utf8View(testing::read_share_data(name))));
}

TEST(SharePage, ReadsTheFileFactsAndTheQueryInBothQuotings) {
  for (const char* name : {"share_page.html", "share_page_single_quoted.html"}) {
    SCOPED_TRACE(name);
    const SharePage page = read_saved(name);
    EXPECT_EQ(page.state, ShareState::served);
    EXPECT_EQ(page.file_name, gb18030_from_utf8("年度报告 2009.rar"));
    EXPECT_EQ(page.file_size, "12.5MB");
    EXPECT_EQ(page.upload_time, "2009-06-01 12:00:05");
    EXPECT_EQ(page.query_address, "/?ct=pickcode&ac=download&pickcode=abc123&key=7f3e");
  }
}

TEST(SharePage, ExpiredWinsOverMissing) {
  // The saved expired page mentions the missing marker as well.
  EXPECT_EQ(read_saved("expired_page.html").state, ShareState::expired);
  EXPECT_EQ(read_saved("missing_page.html").state, ShareState::missing);
}

TEST(SharePage, AGuestPageStillGivesWhatItShows) {
  const SharePage page = read_saved("guest_page.html");
  EXPECT_EQ(page.state, ShareState::guest);
  EXPECT_EQ(page.file_name, gb18030_from_utf8("年度报告 2009.rar"));
  // A fact the page does not show stays empty and does not change the state.
  EXPECT_EQ(page.upload_time, "");
  EXPECT_EQ(page.query_address, "");
}

struct OtherPageCase {
  const char* name;
  std::string page;
  ShareState expected;
};
void PrintTo(const OtherPageCase& c, std::ostream* out) { *out << c.name; }

class PageWithoutQuery : public ::testing::TestWithParam<OtherPageCase> {};

// Only a page with the file facts is a guest page; anything else is no share page.
TEST_P(PageWithoutQuery, IsAGuestPageOnlyWithFileFacts) {
  const SharePage page = read_share_page(GetParam().page);
  EXPECT_EQ(page.state, GetParam().expected);
  EXPECT_EQ(page.query_address, "");
}

// One file fact alone, whichever it is, is enough for guest. CompressedBody passes its length of 5
// because the literal contains zero bytes; without it the string would stop after 3.
INSTANTIATE_TEST_SUITE_P(
    Table, PageWithoutQuery,
    ::testing::Values(
        OtherPageCase{"ProxyError", "<html><body><h1>503 Service Unavailable</h1></body></html>",
                      ShareState::not_share_page},
        OtherPageCase{"CaptivePortal", "<form action=\"/portal\">Sign in to the Wi-Fi</form>",
                      ShareState::not_share_page},
        OtherPageCase{"CompressedBody", std::string("\x1f\x8b\x08\x00\x00", 5), ShareState::not_share_page},
        OtherPageCase{"NameOnly", "var f = { file_name: 'a.zip' };", ShareState::guest},
        OtherPageCase{"SizeOnly", "var f = { file_size: '1MB' };", ShareState::guest},
        OtherPageCase{"TimeOnly", "var f = { time: \"2009-06-01\" };", ShareState::guest}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SharePage, AQueryBlockWithoutAddressAsksTheBareRoot) {
  const SharePage page = read_share_page("$.ajax({ type: 'GET', success: function(r) {}");
  // The state follows from the query block being there, not from an address having been found in
  // it.
  EXPECT_EQ(page.state, ShareState::served);
  EXPECT_EQ(page.query_address, "");
}

TEST(SharePage, FieldsEndAtTheirOwnQuote) {
  // The name opens with a single quote, so the double quote inside belongs to it; the time is the
  // reverse case. The time ends at the first double quote after 12, and the second one is left
  // out.
  const SharePage page =
      read_share_page("file_name: 'it\"s', time: \"it's 12\"\", $.ajax({url: \"/q\",success: function(r)");
  EXPECT_EQ(page.file_name, "it\"s");
  EXPECT_EQ(page.upload_time, "it's 12");
  EXPECT_EQ(page.query_address, "/q");
}

}  // namespace
}  // namespace mirevo
