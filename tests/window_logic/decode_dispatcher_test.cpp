#include "window_logic/decode_dispatcher.h"

#include <gtest/gtest.h>

#include "core/charset.h"
#include "links/recognised_link.h"
#include "links/schemes.h"
#include "share/service_endpoints.h"
#include "support/fake_window.h"
#include "support/window_session.h"
#include "support/winning_link_cases.h"
#include "window_logic/shown_boxes.h"

namespace mirevo {
namespace {

using testing::StatusPane;

const Text thunder_link = "Thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa";
const Text flashget_link = "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2EuemlwW0ZMQVNIR0VUXQ==&2011";
const Text address = "http://example/a.zip";
const Text share_page = "http://u.115.com/file/abc123";

class DecodeDispatcher : public ::testing::Test, protected testing::WindowSession {};

// Step 2 with monitoring ticked: the scheme found earlier decides, whatever the input says.
struct ChoiceCase {
  const char* name;
  std::optional<PrefixEntry> scheme;
  Text input;
  Text expected_result;
  bool balloon;
  Text copied;  // the clipboard and last_seen_text afterwards
};

class DecodeChoice : public DecodeDispatcher, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DecodeChoice, RunsTheActionOfTheCurrentScheme) {
  const ChoiceCase& c = GetParam();
  state.current_scheme = c.scheme;
  window.input = c.input;
  window.result = "earlier result";
  window.position = {40, -20};

  decode_link(session);

  EXPECT_EQ(window.input, c.input) << "monitoring is on, so the input is not cut";
  EXPECT_EQ(window.result, c.expected_result);
  ASSERT_EQ(window.balloons.size(), c.balloon ? 1U : 0U);
  if (c.balloon) {
    EXPECT_EQ(window.balloons[0].at.x, 40 + 133);
    EXPECT_EQ(window.balloons[0].at.y, -20 + 116);
    EXPECT_EQ(window.balloons[0].text, gb18030_from_utf8("选择相应按钮转化为专用链"));
  }
  // Step 3 copies what the result box holds, except after the balloon: the
  // box then holds an earlier result, not this address's.
  EXPECT_EQ(window.clipboard, c.copied);
  EXPECT_EQ(state.last_seen_text, c.copied);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeChoice,
    ::testing::Values(
        ChoiceCase{"Thunder", thunder_entry, thunder_link, address, false, address},
        ChoiceCase{"FlashGet", flashget_entry, flashget_link, address, false, address},
        ChoiceCase{"QQ", qqdl_entry, "qqdl://aHR0cDovL2V4YW1wbGUvYS56aXA=", address, false, address},
        ChoiceCase{"RayFile", fs2you_entry, "Fs2you://ZmlsZXMvYWJjL3guemlwfHguemlwfDEwMjQ=",
                   "Http://files/abc/x.zip", false, "Http://files/abc/x.zip"},
        // A FlashGet link typed by hand after the watcher found a Thunder link
        // is read by its own prefix.
        ChoiceCase{"StaleScheme", thunder_entry, flashget_link, decode_flashget_link(flashget_link), false,
                   decode_flashget_link(flashget_link)},
        ChoiceCase{"Http", http_entry, "http://example/a.zip", "earlier result", true, ""},
        ChoiceCase{"Ftp", ftp_entry, "ftp://example/a.zip", "earlier result", true, ""},
        ChoiceCase{"NothingFoundYet", std::nullopt, thunder_link, "earlier result", false, "earlier result"}),
    [](const auto& test) { return std::string(test.param.name); });

// Step 1 with monitoring off: the input is cut at the first link in the text.
struct SearchCase {
  const char* name;
  Text input;
  PrefixEntry expected_scheme;
  Text expected_input;
};

class DecodePrefixSearch : public DecodeDispatcher, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(DecodePrefixSearch, CutsTheInputAndSetsTheScheme) {
  const SearchCase& c = GetParam();
  window.monitor = false;
  state.current_scheme = qqdl_entry;
  window.input = c.input;

  decode_link(session);

  EXPECT_EQ(state.current_scheme, c.expected_scheme);
  EXPECT_EQ(window.input, c.expected_input);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodePrefixSearch,
    ::testing::Values(
        // Pieces after a space or line break join the link only when it then unwraps.
        SearchCase{"WordsAround", "get thunder://QUFodHRw Oi8v now", thunder_entry, "thunder://QUFodHRw"},
        SearchCase{"WordAfterALink", "get " + thunder_link + " now", thunder_entry, thunder_link},
        SearchCase{"BrokenLines", "Thunder://QUFodHRwOi8v\r\nZXhhbXBs\nZS9hLnppcFpa\r", thunder_entry,
                   thunder_link},
        // Several links: each on its own line, in their order; the first names the scheme.
        SearchCase{"SeveralLinks", flashget_link + " " + thunder_link, flashget_entry,
                   flashget_link + "\n" + thunder_link},
        SearchCase{"SharePageBeforeHttp", "see " + share_page, share_page_entry, share_page},
        // The first link in the text, not the first prefix in the list.
        SearchCase{"SharePageBeforeALink", "see " + share_page + " or " + thunder_link, share_page_entry,
                   share_page + "or" + thunder_link},
        SearchCase{"LinkBeforeASharePage", thunder_link + " or " + share_page, thunder_entry, thunder_link},
        // An ordinary address only in a text without a link, again the first.
        SearchCase{"HttpBeforeFtp", "Http://a/ fTp://b/", http_entry, "Http://a/fTp://b/"},
        SearchCase{"AddressBeforeALink", "from http://bbs.example/t/1 get " + thunder_link, thunder_entry,
                   thunder_link},
        SearchCase{"NothingRecognised", "just words", qqdl_entry, "just words"},
        // A form decoder turned the payload's "+" into a space: the box shows the "+".
        SearchCase{"SpaceThatWasAPlus",
                   "get thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20v5Ymn6ZuGL esrDHpm4YubWt2Wlo= now",
                   thunder_entry, "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20v5Ymn6ZuGL+esrDHpm4YubWt2Wlo="}),
    [](const auto& test) { return std::string(test.param.name); });

// The same table runs through mirevo-cli in tests/app: both take the same link.
class WinningLink : public DecodeDispatcher,
                    public ::testing::WithParamInterface<testing::WinningLinkCase> {};

TEST_P(WinningLink, IsTheOneTheCommandLineTakes) {
  window.monitor = false;
  window.input = GetParam().text;
  decode_link(session);
  EXPECT_EQ(state.current_scheme, GetParam().entry);
  if (GetParam().entry <= flashgetx_entry) {
    EXPECT_EQ(window.result.substr(0, window.result.find('\n')), GetParam().address);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WinningLink, ::testing::ValuesIn(testing::winning_link_cases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DecodeDispatcher, NoPrefixRunsThePreviousDecoderOverTheUnchangedInput) {
  window.monitor = false;
  state.current_scheme = qqdl_entry;
  window.input = "xxxxxxxaHR0cDovL2V4YW1wbGUvYS56aXA=";  // no prefix at all
  decode_link(session);
  EXPECT_EQ(window.result, address);
}

TEST_F(DecodeDispatcher, AutoCopyOffLeavesClipboardAndLastSeenAlone) {
  window.auto_copy = false;
  state.current_scheme = thunder_entry;
  window.input = thunder_link;
  window.copy_to_clipboard("someone else's");
  decode_link(session);
  EXPECT_EQ(window.result, address);
  EXPECT_EQ(window.clipboard, "someone else's");
  EXPECT_EQ(state.last_seen_text, "");
}

TEST_F(DecodeDispatcher, EmptyResultIsNotCopied) {
  state.current_scheme = thunder_entry;
  window.input = "Thunder://QUFaWg==";  // decodes to "AAZZ": nothing inside the wrapper
  window.copy_to_clipboard("kept");
  decode_link(session);
  EXPECT_EQ(window.result, "");
  EXPECT_EQ(window.clipboard, "kept");
}

TEST_F(DecodeDispatcher, LinkWithoutAnAddressLeavesTheResultEmptyAndSaysSo) {
  const std::vector<StatusPane> notice{{gb18030_from_utf8(" 提示：这个链接里没有下载地址。"), -1}};
  state.current_scheme = thunder_entry;
  for (const Text link :
       {"thunder://invalid",
        // "AAhttp://dl.example.com/files/report.pdfZ": one Z short of the wrapper
        "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZlo=",
        // CR LF inside the address
        "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZg0KWC1FdmlsOiAxWlo="}) {
    window.input = link;
    window.result = "earlier result";
    window.status.clear();
    window.copy_to_clipboard("kept");
    decode_link(session);
    EXPECT_EQ(window.result, "") << link;
    EXPECT_EQ(window.status, notice) << link;
    EXPECT_EQ(window.clipboard, "kept") << link;
    EXPECT_EQ(state.last_seen_text, "") << link;
  }
  // The notice goes once a link gives its address.
  window.input = thunder_link;
  decode_link(session);
  EXPECT_EQ(window.result, address);
  EXPECT_TRUE(window.status.empty());
}

TEST_F(DecodeDispatcher, OneLinkWithoutAnAddressAmongSeveralKeepsItsLineEmpty) {
  window.monitor = false;
  window.input = thunder_link + " thunder://invalid " + flashget_link;
  decode_link(session);
  EXPECT_EQ(window.result, address + "\n\n" + address);
  ASSERT_EQ(window.status.size(), 1U);
  EXPECT_EQ(window.status[0].text, gb18030_from_utf8(" 提示：这个链接里没有下载地址。"));
}

TEST_F(DecodeDispatcher, SharePageWithoutResolverExplainsAndSkipsTheCopy) {
  state.current_scheme = share_page_entry;
  window.input = share_page;
  window.result = "earlier result";
  window.show_status({{"old pane", 50}});
  decode_link(session);
  ASSERT_EQ(window.status.size(), 1U);
  EXPECT_EQ(window.status[0].width, -1);
  EXPECT_EQ(window.status[0].text.rfind(gb18030_from_utf8(" 提示："), 0), 0U);
  EXPECT_FALSE(window.clipboard_holds_text);
  EXPECT_EQ(state.last_seen_text, "");
}

TEST_F(DecodeDispatcher, SharePageCopiesOnlyWhenTheResolverFinished) {
  state.current_scheme = share_page_entry;
  window.input = share_page;
  for (const bool finished : {false, true}) {
    int calls = 0;
    session.resolve_share_page = [&](Session& s, const Request&, const Text& page,
                                     const ShareResolved& done) {
      ++calls;
      EXPECT_EQ(page, share_page);
      show_result(s, "http://mirror/telecom");
      done(finished);
    };
    decode_link(session);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(window.clipboard_holds_text, finished);
    EXPECT_EQ(state.last_seen_text, finished ? "http://mirror/telecom" : "");
  }
}

TEST_F(DecodeDispatcher, BeforeThePrefixesAreFilledNothingIsDecoded) {
  state.scheme_prefixes.clear();
  window.monitor = false;
  window.input = thunder_link;
  decode_link(session);
  EXPECT_EQ(state.current_scheme, std::nullopt);
  EXPECT_EQ(window.result, "");
  EXPECT_EQ(window.input, thunder_link);
}

}  // namespace
}  // namespace mirevo
