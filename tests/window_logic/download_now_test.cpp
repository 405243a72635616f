/*
 * Checks which addresses in the result box are handed to the desktop and what the status bar says
 * afterwards. A table tries may_be_opened on its own; the other tests put text in window.result,
 * call download_now and look at the addresses the opener recorded and at the notice. The opener
 * reports through an outcome callback, either at once or when the test calls it, so the state
 * between two addresses can be checked as well.
 */
#include "window_logic/download_now.h"

#include <gtest/gtest.h>

#include "core/charset.h"
#include "links/schemes.h"
#include "support/fake_window.h"
#include "support/recording_engine.h"
#include "support/window_session.h"

namespace mirevo {
namespace {

struct AddressCase {
  Text address;
  bool openable;
};

class OpenableAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddress, OnlyDownloadSchemesAreHandedOn) {
  EXPECT_EQ(may_be_opened(GetParam().address), GetParam().openable) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenableAddress,
    ::testing::Values(AddressCase{"http://example/a.zip", true}, AddressCase{"HTTPS://example/", true},
                      AddressCase{"Ftp://example/a", true}, AddressCase{"Thunder://QUFaWg==", true},
                      AddressCase{"flashget://x&2011", true}, AddressCase{"qqdl://x", true},
                      AddressCase{"Fs2you://x", true}, AddressCase{"magnet:?xt=urn:btih:0123", true},
                      AddressCase{"ed2k://|file|a.rmvb|1|0123456789ABCDEF0123456789ABCDEF|/", true},
                      AddressCase{"flashgetx://|mhts|YQ==|1|00|/", true},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"/usr/bin/xterm", false},
                      AddressCase{"javascript:alert(1)", false}, AddressCase{"smb://host/share", false},
                      AddressCase{" http://lead/space", false}, AddressCase{"httpx://example/", false},
                      AddressCase{"no address", false}));

class DownloadNow : public ::testing::Test, protected testing::WindowSession {
 protected:
  // download_now is given an engine in each call, so this one has to be marked as not chosen.
  // Otherwise http and magnet addresses would go to it and never reach opened.
  DownloadNow() { no_engine.is_chosen = false; }

  testing::RecordingEngine no_engine;
  std::vector<Text> opened;
  bool desktop_has_a_program = true;
  // The flag is read through this at each call, so a test may change desktop_has_a_program after
  // the fixture is built.
  AddressOpener open = [this](const Text& address, const OpenOutcome& outcome) {
    opened.push_back(address);
    outcome(desktop_has_a_program);
  };
  // An opener that answers later, when the test says so.
  std::vector<OpenOutcome> unanswered;
  // The outcome is taken by value and moved into unanswered because it has to outlive this call.
  // The press goes on only when the test invokes it.
  AddressOpener open_later = [this](const Text& address, OpenOutcome outcome) {
    opened.push_back(address);
    unanswered.push_back(std::move(outcome));
  };
};

TEST_F(DownloadNow, EmptyResultDoesNothing) {
  download_now(session, open, no_engine);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(window.status.empty());
}

TEST_F(DownloadNow, DownloadAddressIsOpenedAsWritten) {
  window.result = "Http://files/abc/x.zip";
  download_now(session, open, no_engine);
  EXPECT_EQ(opened, std::vector<Text>{"Http://files/abc/x.zip"});
}

TEST_F(DownloadNow, OtherAddressIsRefusedWithAHint) {
  window.result = "file:///home/user/run.sh";
  download_now(session, open, no_engine);
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(window.status.size(), 1U);
  EXPECT_EQ(window.status[0].width, -1);
  // rfind with position 0 can match only at the start, so this pins the opening of the notice and
  // leaves its wording free.
  EXPECT_EQ(window.status[0].text.rfind(gb18030_from_utf8(" 提示："), 0), 0U);
}

TEST_F(DownloadNow, MagnetAndEd2kResultsAreOpened) {
  for (const Text address : {"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=a",
                             "ed2k://|file|a.rmvb|1024|0123456789ABCDEF0123456789ABCDEF|/"}) {
    window.result = address;
    download_now(session, open, no_engine);
  }
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(window.status.empty());
}

TEST_F(DownloadNow, AnAddressNoProgramTakesIsReported) {
  desktop_has_a_program = false;
  window.result = "ftp://example/a.zip";
  download_now(session, open, no_engine);
  EXPECT_EQ(opened, std::vector<Text>{"ftp://example/a.zip"});
  EXPECT_EQ(notice(), gb18030_from_utf8(" 提示：没有找到打开地址的程序，此地址未打开。"));
}

TEST_F(DownloadNow, SeveralAddressesAreOpenedInTurnAndCounted) {
  // The blank third line and the line break at the end count neither as opened nor as refused, and
  // the CR is cut from its line. That leaves three addresses to open and one refused.
  window.result = "http://x/1.mp4\nmagnet:?xt=urn:btih:01\n\nfile:///etc/passwd\r\nhttp://x/2.mp4\n";
  download_now(session, open, no_engine);
  EXPECT_EQ(opened, (std::vector<Text>{"http://x/1.mp4", "magnet:?xt=urn:btih:01", "http://x/2.mp4"}));
  EXPECT_EQ(notice(), gb18030_from_utf8(" 提示：已把 3 个地址交给桌面，1 个不是下载地址，未打开。"));
}

TEST_F(DownloadNow, OnePressOpensTwentyAtMost) {
  Text result;
  for (int i = 1; i <= 25; ++i) result += "http://x/" + std::to_string(i) + ".mp4\n";
  window.result = result;
  desktop_has_a_program = false;
  download_now(session, open, no_engine);
  ASSERT_EQ(opened.size(), desktop_addresses_per_press);
  EXPECT_EQ(opened.back(), "http://x/20.mp4");
  // The cap counts attempts, not successes: of 25 addresses 20 are tried and all fail, so 0 were
  // handed over and 25 - 20 = 5 were not tried.
  EXPECT_EQ(notice(),
            gb18030_from_utf8(
                " 提示：已把 0 个地址交给桌面，20 个没有程序能打开；一次最多打开 20 个，其余 5 个未打开。"));
}

TEST_F(DownloadNow, SeveralAddressesGoOneAfterTheOtherAndAreCountedAfterTheLastAnswer) {
  // The second line is refused without a call to the opener, so unanswered[1] belongs to the
  // magnet and unanswered[2] to 2.mp4.
  window.result = "http://x/1.mp4\nfile:///etc/passwd\nmagnet:?xt=urn:btih:01\nhttp://x/2.mp4";
  download_now(session, open_later, no_engine);
  ASSERT_EQ(opened, std::vector<Text>{"http://x/1.mp4"}) << "the next went before the first answered";
  unanswered[0](false);
  ASSERT_EQ(opened, (std::vector<Text>{"http://x/1.mp4", "magnet:?xt=urn:btih:01"}));
  // Answering one address opens the next from inside the same call, which is why unanswered grows
  // between these lines. The answers false, true, true give two handed over and one without a
  // program, next to the one refused.
  unanswered[1](true);
  EXPECT_TRUE(window.status.empty()) << "counted before every opener answered";
  ASSERT_EQ(unanswered.size(), 3U);
  unanswered[2](true);
  EXPECT_EQ(notice(), gb18030_from_utf8(
                          " 提示：已把 2 个地址交给桌面，1 个没有程序能打开，1 个不是下载地址，未打开。"));
}

TEST_F(DownloadNow, ALateAnswerOfNoProgramIsReported) {
  window.result = "ed2k://|file|a.rmvb|1|0123456789ABCDEF0123456789ABCDEF|/";
  download_now(session, open_later, no_engine);
  ASSERT_EQ(unanswered.size(), 1U);
  EXPECT_TRUE(window.status.empty());
  unanswered[0](false);
  EXPECT_EQ(notice(), gb18030_from_utf8(" 提示：没有找到打开地址的程序，此地址未打开。"));
}

TEST_F(DownloadNow, AnAddressThatOpensTakesBackAnEarlierRefusal) {
  window.result = "file:///home/user/run.sh";
  download_now(session, open, no_engine);
  ASSERT_EQ(notice(), refusal_notice());

  window.result = "thunder://QUFaWg==";
  download_now(session, open, no_engine);
  EXPECT_EQ(opened, std::vector<Text>{"thunder://QUFaWg=="});
  // The bar is emptied because it held the refusal of the earlier press. Panes that show something
  // else have to survive a successful open, as the next test checks.
  EXPECT_TRUE(window.status.empty());
}

TEST_F(DownloadNow, AnAddressThatOpensLeavesTheFileFactsAlone) {
  window.show_status({{"name", 190}, {"size", 120}, {"time", -1}});
  window.result = "http://mirror/a.zip";
  download_now(session, open, no_engine);
  EXPECT_EQ(window.status, (std::vector<testing::StatusPane>{{"name", 190}, {"size", 120}, {"time", -1}}));
}

}  // namespace
}  // namespace mirevo
