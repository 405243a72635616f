// mirevo-cli resolve as a user meets it: a process talking to the loopback
// stand-in of the service, with the cookie file in its own cache folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "service_stand_in.h"
#include "share/cookie_file.h"

namespace mirevo {
namespace {
namespace fs = std::filesystem;

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CliResolve : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mirevo-cli-resolve-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
    setenv("MIREVO_WEB_ROOT", service_.root().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    unsetenv("MIREVO_WEB_ROOT");
    fs::remove_all(folder_);
  }

  Outcome resolve(const std::string& address) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (folder_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, (folder_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = MIREVO_CLI_PATH;
    std::string command = "resolve";
    std::string argument = address;
    char* argv[] = {program.data(), command.data(), argument.data(), nullptr};
    Outcome outcome;
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &files, nullptr, argv, environ) == 0) {
      int wait_status = 0;
      waitpid(child, &wait_status, 0);
      outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    }
    posix_spawn_file_actions_destroy(&files);
    outcome.out = read_all(folder_ / "out");
    outcome.err = read_all(folder_ / "err");
    return outcome;
  }

  testing::ServiceStandIn service_;
  fs::path folder_;
};

TEST_F(CliResolve, PrintsTheFileFactsAndTheMirrorsWithTheSavedCookies) {
  ASSERT_TRUE(write_cookie_file(folder_ / "mirevo" / "Cookie.ini", "sid=good"));
  const Outcome outcome = resolve(service_.share_address("locked"));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            "File name: 年度报告 2009.rar\n"
            "Size:      12.5MB\n"
            "Uploaded:  2009-06-01 12:00:05\n"
            "Telecom:   http://mirror-c.example/dl/abc123?t=2\n"
            "Unicom:    http://mirror-b.example/dl/abc123?t=1\n"
            "Backup:    http://mirror-d.example/dl/abc123?t=1\n");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(CliResolve, AGuestPageFailsWithTheGuestMessageAndNoLogin) {
  const Outcome outcome = resolve(service_.share_address("locked"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "mirevo-cli: 提示：游客状态请登入来获取下载地址...\n");
  for (const auto& seen : service_.requests()) EXPECT_NE(seen.method, "POST");
}

TEST_F(CliResolve, ExpiredSharesFail) {
  const Outcome outcome = resolve(service_.share_address("expired"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "mirevo-cli: 提示：该文件已到期，无法解析下载地址...\n");
}

TEST_F(CliResolve, OtherAddressesAreRefused) {
  const Outcome outcome = resolve("http://example.invalid/file/abc");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("not a share page of " + service_.root() + "/file/"), std::string::npos);
  EXPECT_TRUE(service_.requests().empty());
}

}  // namespace
}  // namespace mirevo
