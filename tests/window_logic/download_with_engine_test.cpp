// "立即下载" with a download engine chosen: what each address becomes, where it
// goes, and what the status bar says once every part has answered.
#include <gtest/gtest.h>

#include "core/charset.h"
#include "links/recognised_link.h"
#include "share/service_endpoints.h"
#include "support/fake_window.h"
#include "support/recording_engine.h"
#include "support/window_session.h"
#include "window_logic/decode_dispatcher.h"
#include "window_logic/download_now.h"
#include "window_logic/shown_boxes.h"

namespace mirevo {
namespace {

// The engine counts as chosen unless a test says otherwise. It records each press as a list of
// tasks and gives no answer until take_all or answer_later is called, while the opener answers
// true at once. A notice that is still missing after a press is therefore waiting for the engine.
class DownloadWithEngine : public ::testing::Test, protected testing::WindowSession {
 protected:
  testing::RecordingEngine engine;
  std::vector<Text> opened;
  AddressOpener open = [this](const Text& address, const OpenOutcome& outcome) {
    opened.push_back(address);
    outcome(true);
  };

  // at throws when no press or no task was recorded, so such a test fails instead of reading past
  // the end.
  const DownloadTask& only_task() const { return engine.presses.at(0).at(0); }
};

TEST_F(DownloadWithEngine, NotChosenLeavesTheAddressesToTheDesktop) {
  engine.is_chosen = false;
  window.result = "http://x/a.zip";
  download_now(session, open, engine);
  EXPECT_EQ(opened, std::vector<Text>{"http://x/a.zip"});
  EXPECT_TRUE(engine.presses.empty());
}

TEST_F(DownloadWithEngine, ADecodedGbkLinkAsksForTheBytesItCarried) {
  // "电影.rar" in GBK: the link carries GBK, and the server must get GBK,
  // also when the input box was edited after the decode.
  window.monitor = false;
  window.input = "thunder://QUFodHRwOi8vb2xkLmV4YW1wbGUvtefTsC5yYXJaWg==";
  decode_link(session);
  ASSERT_EQ(window.result, "http://old.example/" + gb18030_from_utf8("电影") + ".rar");
  window.input = "typed over";
  download_now(session, open, engine);
  ASSERT_EQ(engine.presses.size(), 1U);
  // The same name takes two forms here. The address keeps the link's own bytes as percent escapes,
  // B5 E7 and D3 B0 for the two characters, while the file name in out is UTF-8.
  EXPECT_EQ(only_task().uri, "http://old.example/%B5%E7%D3%B0.rar");
  EXPECT_EQ(only_task().out, "电影.rar");
}

TEST_F(DownloadWithEngine, ATypedAddressGoesOutInUtf8) {
  // No decode ran, so no link says which bytes the server expects. The name that went out as
  // %B5%E7%D3%B0 after a decode now goes as UTF-8, three bytes to a character: %E7%94%B5 and
  // %E5%BD%B1.
  window.result = "http://new.example/" + gb18030_from_utf8("电影") + ".rar";
  download_now(session, open, engine);
  EXPECT_EQ(only_task().uri, "http://new.example/%E7%94%B5%E5%BD%B1.rar");
}

TEST_F(DownloadWithEngine, Ed2kAndSpecialLinksGoToTheDesktopAndTheBarCountsBoth) {
  // The adjacent literals join into four lines, one for each way an address can go: http and
  // magnet to the engine, ed2k to the desktop, and file: refused.
  window.result =
      "http://x/1.mp4\ned2k://|file|a.rmvb|1|0123456789ABCDEF0123456789ABCDEF|/\nfile:///etc/"
      "passwd\nmagnet:?xt=urn:"
      "btih:01";
  download_now(session, open, engine);
  ASSERT_EQ(engine.presses.size(), 1U);
  ASSERT_EQ(engine.presses[0].size(), 2U);
  EXPECT_EQ(engine.presses[0][1].uri, "magnet:?xt=urn:btih:01");
  EXPECT_EQ(engine.presses[0][1].out, "") << "a magnet names its own files";
  EXPECT_EQ(opened, std::vector<Text>{"ed2k://|file|a.rmvb|1|0123456789ABCDEF0123456789ABCDEF|/"});
  EXPECT_TRUE(window.status.empty()) << "counted before the engine answered";
  engine.take_all();
  EXPECT_EQ(notice(), gb18030_from_utf8(
                          " 提示：已把 2 个地址交给 aria2；aria2 不能下载 ed2k 与专用链，1 个已交给桌面程序；"
                          "1 个不是下载地址，未打开。"));
}

TEST_F(DownloadWithEngine, WhatDidNotGoIsCountedWithItsReasonAndStaysInTheResultBox) {
  window.result = "http://x/1.mp4\nhttp://x/2.mp4\nhttp://x/3.mp4";
  download_now(session, open, engine);
  // The answer holds one id for each task, in the order of the press, and an empty id means that
  // the task was not taken. Only the first has an id here, so the notice names the second and
  // third, counted from 1, followed by the reason.
  engine.answer_later({{"gid1", "", ""}, gb18030_from_utf8("aria2 没有应答")});
  EXPECT_EQ(notice(),
            gb18030_from_utf8(" 提示：已把 1 个地址交给 aria2；2 个未交出（第 2、3 个）：aria2 没有应答。"));
  EXPECT_EQ(window.result, "http://x/1.mp4\nhttp://x/2.mp4\nhttp://x/3.mp4");
}

TEST_F(DownloadWithEngine, NothingGoesAndTheReasonIsSaid) {
  window.result = "http://x/1.mp4";
  download_now(session, open, engine);
  engine.answer_later({{""}, gb18030_from_utf8("aria2 不接受这个密钥")});
  EXPECT_EQ(notice(), gb18030_from_utf8(" 提示：1 个未交出（第 1 个）：aria2 不接受这个密钥。"));
}

TEST_F(DownloadWithEngine, EveryAddressGoesInOnePressAndTheDesktopKeepsItsCap) {
  Text result;
  for (int i = 1; i <= 300; ++i) result += "http://x/" + std::to_string(i) + ".mp4\n";
  for (int i = 1; i <= 22; ++i)
    result += "ed2k://|file|" + std::to_string(i) + ".rmvb|1|0123456789ABCDEF0123456789ABCDEF|/\n";
  window.result = result;
  download_now(session, open, engine);
  ASSERT_EQ(engine.presses.size(), 1U);
  // The limit of 20 holds for the desktop alone. All 300 http addresses go to the engine in a
  // single press, while of the 22 ed2k links 20 are opened and 2 are left over.
  EXPECT_EQ(engine.presses[0].size(), 300U);
  EXPECT_EQ(engine.presses[0].back().uri, "http://x/300.mp4");
  EXPECT_EQ(opened.size(), desktop_addresses_per_press);
  engine.take_all();
  EXPECT_EQ(notice(), gb18030_from_utf8(" 提示：已把 300 个地址交给 aria2；aria2 不能下载 ed2k 与专用链，20 "
                                        "个已交给桌面程序；桌面一次最多打开 20 个，其余 2 个未打开。"));
}

// The user presses again after a partial hand-over: only what did not go is
// handed, until a new result is shown.
TEST_F(DownloadWithEngine, APressAgainHandsOnlyWhatDidNotGo) {
  Text result;
  for (int i = 1; i <= 8; ++i) result += "http://x/" + std::to_string(i) + ".mp4\n";
  window.result = result;
  download_now(session, open, engine);
  // Ids in places 1 and 3 leave 2, 4, 5, 6, 7 and 8 undelivered. The notice counts all six but
  // names only the first five and then marks the list as longer.
  engine.answer_later({{"g1", "", "g3", "", "", "", "", ""}, gb18030_from_utf8("aria2 拒绝了任务")});
  EXPECT_EQ(notice(), gb18030_from_utf8(" 提示：已把 2 个地址交给 aria2；6 个未交出（第 2、4、5、6、7 个等）"
                                        "：aria2 拒绝了任务。"));

  download_now(session, open, engine);
  ASSERT_EQ(engine.presses.size(), 2U);
  ASSERT_EQ(engine.presses[1].size(), 6U);
  // Tasks are numbered anew in each press: with 1.mp4 and 3.mp4 skipped, task 0 is 2.mp4 and task
  // 1 is 4.mp4.
  EXPECT_EQ(engine.presses[1][0].uri, "http://x/2.mp4");
  EXPECT_EQ(engine.presses[1][1].uri, "http://x/4.mp4");
  engine.take_all();
  EXPECT_EQ(notice(),
            gb18030_from_utf8(" 提示：已把 6 个地址交给 aria2；2 个先前已交给 aria2，这次没有再交。"));

  download_now(session, open, engine);
  // With nothing left to hand over the engine is not called at all, not even with an empty list,
  // so the notice comes without waiting for an answer.
  EXPECT_EQ(engine.presses.size(), 2U) << "everything had gone already";
  EXPECT_EQ(notice(), gb18030_from_utf8(" 提示：8 个先前已交给 aria2，这次没有再交。"));

  // The text is the same as before. It is the call to show_result, not a change in the box, that
  // makes all eight addresses due again.
  show_result(session, result);
  download_now(session, open, engine);
  ASSERT_EQ(engine.presses.size(), 3U);
  EXPECT_EQ(engine.presses[2].size(), 8U) << "a result shown anew is handed whole";
}

// The history keeps what went, with the link it was decoded from and the
// engine's id; what did not go is not kept.
TEST_F(DownloadWithEngine, TheHistoryKeepsEachAddressThatWentWithItsLinkAndId) {
  window.auto_copy = false;
  // No scheme was set beforehand, so decode_link has to find the links in the input itself, which
  // it does with monitoring off.
  window.monitor = false;
  window.input = "thunder://QUFodHRwOi8veC8xLm1wNFpa\nthunder://QUFodHRwOi8veC8yLm1wNFpa";
  decode_link(session);
  ASSERT_EQ(window.result, "http://x/1.mp4\nhttp://x/2.mp4");
  ASSERT_EQ(history.entries.size(), 2U);
  EXPECT_EQ(history.entries[1].link, "thunder://QUFodHRwOi8veC8yLm1wNFpa");
  EXPECT_EQ(history.entries[1].address, "http://x/2.mp4");
  EXPECT_EQ(history.entries[1].file_name, "2.mp4");
  EXPECT_EQ(history.entries[1].where, WentTo::window) << "not copied: the copy was not ticked";
  // The decode has already written one entry for each address. They are cleared so that the
  // indexes below count only what the press adds.
  history.entries.clear();

  // The box is written directly, not through show_result, so the first two lines keep the links
  // they were decoded from. The added ed2k line has none, hence its empty link below.
  window.result = window.result + "\ned2k://|file|a.rmvb|1|0123456789ABCDEF0123456789ABCDEF|/";
  download_now(session, open, engine);
  engine.answer_later({{"", "2089b05ecca3d829"}, gb18030_from_utf8("aria2 拒绝了任务")});
  ASSERT_EQ(history.entries.size(), 2U);
  // The desktop entry comes first although its line is last, because the opener answers during the
  // press and the engine only in answer_later. 1.mp4 got an empty id and leaves no entry.
  EXPECT_EQ(history.entries[0].where, WentTo::desktop);
  EXPECT_EQ(history.entries[0].link, "");
  EXPECT_EQ(history.entries[1].where, WentTo::engine);
  EXPECT_EQ(history.entries[1].address, "http://x/2.mp4");
  EXPECT_EQ(history.entries[1].link, "thunder://QUFodHRwOi8veC8yLm1wNFpa");
  EXPECT_EQ(history.entries[1].engine_id, "2089b05ecca3d829");
}

TEST_F(DownloadWithEngine, AMirrorOfTheResolvedShareCarriesTheLoginOnlyToTheService) {
  // The service is recognised by more than an equal host name: the mirror on dl1.115.com gets the
  // login although the web root is u.115.com, while elsewhere.example does not.
  state.share_service.web_root = "http://u.115.com";
  state.share_login = "OOFL=abc; UID=7";
  state.share_page = "http://u.115.com/file/abc123";
  state.share_mirrors.telecom = "http://dl1.115.com/f/x.zip";
  state.share_mirrors.unicom = "http://elsewhere.example/x.zip";
  state.share_facts.file_name = gb18030_from_utf8("资料.zip");
  window.result = state.share_mirrors.telecom + "\n" + state.share_mirrors.unicom;
  download_now(session, open, engine);
  ASSERT_EQ(engine.presses.at(0).size(), 2U);
  const DownloadTask& service_mirror = engine.presses[0][0];
  EXPECT_EQ(service_mirror.headers, std::vector<std::string>{"Cookie: OOFL=abc; UID=7"});
  EXPECT_EQ(service_mirror.referer, "http://u.115.com/file/abc123");
  // The name comes from the share facts, converted to UTF-8. The mirror's own path would have
  // given x.zip.
  EXPECT_EQ(service_mirror.out, "资料.zip");
  EXPECT_TRUE(engine.presses[0][1].headers.empty()) << "the login went to another host";
}

}  // namespace
}  // namespace mirevo
