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
  AddressOpener open = [this](const Text& address) { opened.push_back(address); };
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

}  // namespace
}  // namespace mirevo
