#include "window_logic/download_now.h"

#include <gtest/gtest.h>

#include "core/charset.h"
#include "support/fake_window.h"

namespace mirevo {
namespace {

using testing::FakeWindow;

struct AddressCase {
  Text address;
  bool openable;
};

class OpenableAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddress, OnlyDownloadSchemesAreHandedOn) {
  EXPECT_EQ(is_openable_address(GetParam().address), GetParam().openable) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenableAddress,
    ::testing::Values(AddressCase{"http://example/a.zip", true}, AddressCase{"HTTPS://example/", true},
                      AddressCase{"Ftp://example/a", true}, AddressCase{"Thunder://QUFaWg==", true},
                      AddressCase{"flashget://x&2011", true}, AddressCase{"qqdl://x", true},
                      AddressCase{"Fs2you://x", true}, AddressCase{"file:///etc/passwd", false},
                      AddressCase{"/usr/bin/xterm", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"smb://host/share", false}, AddressCase{" http://lead/space", false},
                      AddressCase{"httpx://example/", false}, AddressCase{"no address", false}));

class DownloadNow : public ::testing::Test {
 protected:
  AppState state;
  FakeWindow window;
  Session session{state, window, {}};
  std::vector<Text> opened;
  bool opener_starts = true;
  AddressOpener open = [this](const Text& address) {
    if (opener_starts) opened.push_back(address);
    return opener_starts;
  };
};

TEST_F(DownloadNow, EmptyResultDoesNothing) {
  download_now(session, open);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(window.status.empty());
}

TEST_F(DownloadNow, DownloadAddressIsOpenedAsWritten) {
  window.result = "Http://files/abc/x.zip";
  download_now(session, open);
  EXPECT_EQ(opened, std::vector<Text>{"Http://files/abc/x.zip"});
}

TEST_F(DownloadNow, OtherAddressIsRefusedWithAHint) {
  window.result = "file:///home/user/run.sh";
  download_now(session, open);
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(window.status.size(), 1U);
  EXPECT_EQ(window.status[0].width, -1);
  EXPECT_EQ(window.status[0].text.rfind(gbk_from_utf8(" 提示："), 0), 0U);
}

TEST_F(DownloadNow, AnAddressThatOpensTakesBackAnEarlierRefusal) {
  window.result = "file:///home/user/run.sh";
  download_now(session, open);
  ASSERT_EQ(window.status_texts(), std::vector<Text>{refusal_notice()});

  window.result = "thunder://QUFaWg==";
  download_now(session, open);
  EXPECT_EQ(opened, std::vector<Text>{"thunder://QUFaWg=="});
  EXPECT_TRUE(window.status.empty());
}

TEST_F(DownloadNow, AnAddressThatOpensLeavesTheFileFactsAlone) {
  window.status = {{"name", 190}, {"size", 120}, {"time", -1}};
  window.result = "http://mirror/a.zip";
  download_now(session, open);
  EXPECT_EQ(window.status_texts(), (std::vector<Text>{"name", "size", "time"}));
}

TEST_F(DownloadNow, AnOpenerThatCannotStartIsReported) {
  opener_starts = false;
  window.result = "http://mirror/a.zip";
  download_now(session, open);
  ASSERT_EQ(window.status.size(), 1U);
  EXPECT_EQ(window.status[0].text, gbk_from_utf8(" 提示：没有找到打开地址的程序，此地址未打开。"));
}

}  // namespace
}  // namespace mirevo
