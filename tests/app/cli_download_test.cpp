// mirevo-cli download as a user meets it: a process handing links, addresses
// and share pages to a real aria2 that downloads them from loopback servers.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>

#include "aria2/aria2_daemon.h"
#include "aria2/file_server.h"
#include "aria2/foreign_listener.h"
#include "aria2/rpc_relay.h"
#include "aria2/task_hand_over.h"
#include "core/charset.h"
#include "links/schemes.h"
#include "share/cookie_file.h"
#include "share/service_stand_in.h"
#include "support/closed_port.h"
#include "support/program_locale.h"
#include "support/run_program.h"
#include "support/wait_until.h"

namespace mirevo {
namespace {

using testing::ProgramOutcome;

// Starts mirevo-cli as a process against a real aria2 and judges it by its exit status, its two
// output streams, the files that land and the requests the loopback servers saw. Standard output
// carries one line per item in the order given, a gid or an empty line, while reasons and progress
// go to standard error. The fixture owns aria2, the file server and a private home, and hands
// settings over through the environment, so variables must be set before the program is run. The
// later tests read the history that earlier runs of the same test left in that home.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The whole line has to match, so the empty line that stands for a failed item is not a gid, nor
// is one with anything around the digits.
bool is_gid(const std::string& line) { return std::regex_match(line, std::regex("[0-9a-f]{16}")); }

// Its hash has the full 40 hex digits, so aria2 accepts the task and gives a gid without any file
// being served. The short "0123" used further down is refused.
const std::string magnet = "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567";

// The address is put into GB18030 before it is wrapped, so non-ASCII names arrive at the file
// server as those bytes. An empty address gives a link with nothing in it.
std::string thunder_link(const std::string& utf8_address) {
  return build_thunder_link(gb18030_from_utf8(Utf8View(utf8_address)));
}

class CliDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings, the secret store's fallback and the saved login: all private.
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    // The program under test gets the right secret this way by default. Tests of a wrong secret
    // overwrite the variable, and tests of the preferences file remove it.
    setenv("MIREVO_ARIA2_SECRET", aria2_.secret().c_str(), 1);
  }
  void TearDown() override {
    // Lists also the variables that only single tests set. They belong to the whole process, so
    // one left over would steer the next test's program to a server that is gone.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "MIREVO_ARIA2_SECRET",
                             "MIREVO_ARIA2_RPC", "MIREVO_WEB_ROOT", "DBUS_SESSION_BUS_ADDRESS"}) {
      unsetenv(name);
    }
  }

  // mirevo-cli download --rpc <the test's aria2> args...
  ProgramOutcome download(std::vector<std::string> args, const std::string& input = "") const {
    return download_at(aria2_.rpc_url(), std::move(args), input);
  }
  // Takes the address separately, so that a test can put a relay, a closed port or a plain file
  // server where aria2 should be.
  static ProgramOutcome download_at(const std::string& rpc, std::vector<std::string> args,
                                    const std::string& input = "") {
    // The arguments are a copy, so the fixed part can be put in front: ["x"] becomes [program,
    // "download", "--rpc", rpc, "x"].
    args.insert(args.begin(), {MIREVO_CLI_PATH, "download", "--rpc", rpc});
    return testing::run_program(args, input);
  }
  // u8path reads the name as UTF-8, so the tests can write the Chinese and Korean names as they
  // are expected on disk.
  std::string landed(const std::string& utf8_name) const {
    return testing::read_whole_file(aria2_.download_dir() / std::filesystem::u8path(utf8_name));
  }

  testing::Aria2Daemon aria2_;
  testing::FileServer files_;
  testing::TempFolder home_{"mirevo-cli-download"};
};

TEST_F(CliDownload, HandsEachItemOverAndWaitsUntilTheFilesLand) {
  // The two encodings are the point: the wrapped link must ask for the GBK bytes, the typed
  // address for the UTF-8 ones. A wrong conversion would request a path the server does not have,
  // and the download would fail.
  files_.add_file("/%CE%C4%BC%FE/%B1%A8%B8%E6.txt", "GBK link");       // 文件/报告.txt in GBK
  files_.add_file("/%ED%95%9C%EA%B5%AD.txt", "typed Korean address");  // 한국.txt in UTF-8
  files_.add_file("/plain.bin", "qqdl link");
  const ProgramOutcome outcome =
      download({"--wait", thunder_link(files_.url("/文件/报告.txt")), files_.url("/한국.txt"),
                build_qqdl_link(files_.url("/plain.bin"))});

  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // Even with --wait, standard output holds the gids and nothing else, so a script can read it.
  // The completions are looked for on standard error.
  const auto gids = lines_of(outcome.out);
  ASSERT_EQ(gids.size(), 3u) << outcome.out;
  for (const std::string& gid : gids) EXPECT_TRUE(is_gid(gid)) << gid;
  EXPECT_EQ(landed("报告.txt"), "GBK link");
  EXPECT_EQ(landed("한국.txt"), "typed Korean address");
  EXPECT_EQ(landed("plain.bin"), "qqdl link");
  for (const char* name : {"报告.txt", "한국.txt", "plain.bin"}) {
    EXPECT_NE(outcome.err.find(std::string("mirevo-cli: completed: ") + name + "\n"), std::string::npos)
        << outcome.err;
  }
  // Standard error is no terminal here: no bar.
  EXPECT_EQ(outcome.err.find('\r'), std::string::npos);
}

// What the program writes on standard error when that is a terminal (the
// other end of a pseudo-terminal), and its exit status.
ProgramOutcome run_with_terminal_stderr(std::vector<std::string> argv) {
  int terminal = -1;
  int program_side = -1;
  if (openpty(&terminal, &program_side, nullptr, nullptr, nullptr) != 0) return {};
  // The child carries these actions out in the order they are added. The terminal's own end is
  // closed there last, as it belongs to the parent alone.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, program_side, 2);
  posix_spawn_file_actions_addclose(&files, terminal);
  // posix_spawn wants pointers to writable characters and a null at the end. They point into argv,
  // which is this function's own copy and outlives the call.
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t child = 0;
  const bool started = posix_spawn(&child, args[0], &files, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&files);
  // The parent's copy has to go before the reading starts. While it is open the terminal still has
  // a writer, and the read would wait for ever after the child had ended.
  close(program_side);
  ProgramOutcome outcome;
  char buffer[4096];
  // Reading ends with an error once the program's side is closed.
  for (ssize_t got; started && (got = read(terminal, buffer, sizeof buffer)) > 0;)
    outcome.err.append(buffer, got);
  close(terminal);
  int status = 0;
  // The wait comes after all output has been read: a child blocked on a full terminal buffer would
  // never exit. A child ended by a signal has no exit status, so the outcome keeps its initial
  // one.
  if (started && waitpid(child, &status, 0) == child && WIFEXITED(status))
    outcome.status = WEXITSTATUS(status);
  return outcome;
}

TEST_F(CliDownload, WaitDrawsAProgressBarOnATerminal) {
  // 256 KiB in pieces of 16 KiB, 150 ms apart: still running when followed.
  files_.add_file("/slow.bin", std::string(256 * 1024, 'x'), "", std::chrono::milliseconds(150));
  // Sixteen pieces with 150 ms between them take more than two seconds, which leaves time for the
  // bar to be drawn before the file is complete.
  const ProgramOutcome outcome = run_with_terminal_stderr(
      {MIREVO_CLI_PATH, "download", "--rpc", aria2_.rpc_url(), "--wait", files_.url("/slow.bin")});

  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("\r["), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find(" of 256.0 KiB "), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find(" 1 active"), std::string::npos) << outcome.err;
  // The bar is wiped before the line that ends it (a terminal writes LF as CR LF).
  EXPECT_NE(outcome.err.find("\r\033[Kmirevo-cli: completed: slow.bin\r\n"), std::string::npos)
      << outcome.err;
  EXPECT_EQ(landed("slow.bin").size(), 256u * 1024);
}

TEST_F(CliDownload, AFailedItemLeavesAnEmptyLineAndNamesItsLine) {
  files_.add_file("/a.bin", "a");
  // Six items on standard input: an address ended by CR LF, an ed2k link, an empty line, a local
  // file, a wrapped link with no address, and an address without a line end. The first and last
  // must succeed, which shows that the CR is dropped and that the final line counts.
  const std::string input = files_.url("/a.bin") + "\r\ned2k://|file|a.avi|1|0123|/\n\nfile:///etc/passwd\n" +
                            thunder_link("") + "\n" + files_.url("/a.bin");
  const ProgramOutcome outcome = download({}, input);

  EXPECT_EQ(outcome.status, 1);
  const auto lines = lines_of(outcome.out);
  // Output line i belongs to input line i, so a failed item must leave its empty line or every
  // later gid would be matched to the wrong item.
  ASSERT_EQ(lines.size(), 6u) << outcome.out;
  EXPECT_TRUE(is_gid(lines[0]));
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(lines[i], "") << i;
  EXPECT_TRUE(is_gid(lines[5]));
  EXPECT_EQ(outcome.err,
            "mirevo-cli: line 2: aria2 cannot download ed2k links\n"
            "mirevo-cli: line 3: empty item, nothing to download\n"
            "mirevo-cli: line 4: not an address aria2 downloads (http, https, ftp, sftp or magnet)\n"
            "mirevo-cli: line 5: the link holds no download address\n");
}

// Both tasks reach aria2 and each gets its own answer. One refusal sets the exit status to 1 but
// does not take the other task's gid away.
TEST_F(CliDownload, ATaskAria2RefusesFailsAloneWithAria2sWords) {
  const ProgramOutcome outcome = download({"magnet:?xt=urn:btih:0123", magnet});
  EXPECT_EQ(outcome.status, 1);
  const auto lines = lines_of(outcome.out);
  ASSERT_EQ(lines.size(), 2u) << outcome.out;
  EXPECT_EQ(lines[0], "");
  EXPECT_TRUE(is_gid(lines[1])) << outcome.out;
  EXPECT_EQ(outcome.err, "mirevo-cli: argument 1: aria2 refused the task: No URI to download.\n");
}

TEST_F(CliDownload, Ed2kNeverReachesAria2) {
  // The file server stands at the RPC address: any call would be recorded.
  const ProgramOutcome outcome = download_at(
      files_.url("/jsonrpc"), {"ed2k://|file|a.avi|1|0123|/", thunder_link("ed2k://|file|b.avi|1|4567|/")});
  // The second link hides ed2k inside a thunder link, so the check has to look at the unwrapped
  // address and not just at what was typed.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "\n\n");
  EXPECT_EQ(outcome.err,
            "mirevo-cli: argument 1: aria2 cannot download ed2k links\n"
            "mirevo-cli: argument 2: aria2 cannot download ed2k links\n");
  EXPECT_TRUE(files_.requests().empty());
}

TEST_F(CliDownload, ASharePageGivesItsMirrorWithTheSavedLogin) {
  testing::ServiceStandIn service;
  setenv("MIREVO_WEB_ROOT", service.root().c_str(), 1);
  // The program looks for the saved login in mirevo/Cookie.ini under XDG_CACHE_HOME, so the file
  // has to be there before it starts.
  ASSERT_TRUE(
      write_cookie_file(home_ / "cache" / "mirevo" / "Cookie.ini", testing::ServiceStandIn::session_cookie));
  service.list_telecom_mirror(files_.url("/dl/abc123?t=1"));
  files_.add_file("/dl/abc123?t=1", "shared bytes", testing::ServiceStandIn::session_cookie);

  const ProgramOutcome outcome = download({"--wait", service.share_address("normal")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(is_gid(lines_of(outcome.out).at(0))) << outcome.out;
  // The file lands under the name the share page gives it, not under the "abc123" of the mirror's
  // address.
  EXPECT_EQ(landed("年度报告 2009.rar"), "shared bytes");
  // The mirror is asked with the share page as referrer, so aria2 must have been handed that
  // header along with the address.
  EXPECT_EQ(files_.requests().at(0).header("Referer"), service.share_address("normal"));
}

// "localhost" is the file server under a name that is not the service's.
TEST_F(CliDownload, AMirrorRedirectedToAnotherHostLandsAndTheLoginStaysWithTheService) {
  testing::ServiceStandIn service;
  setenv("MIREVO_WEB_ROOT", service.root().c_str(), 1);
  ASSERT_TRUE(
      write_cookie_file(home_ / "cache" / "mirevo" / "Cookie.ini", testing::ServiceStandIn::session_cookie));
  service.list_telecom_mirror(files_.url("/dl/abc123?t=1"));
  // Both names lead to the same file server. Only the host name changes, and that is enough to
  // make it a foreign host for the cookie.
  files_.add_redirect("/dl/abc123?t=1", files_.url("/cdn/abc123.rar", "localhost"));
  files_.add_file("/cdn/abc123.rar", "shared bytes");

  const ProgramOutcome outcome = download({"--wait", service.share_address("normal")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(landed("年度报告 2009.rar"), "shared bytes");
  const auto requests = files_.requests();
  ASSERT_FALSE(requests.empty());
  // The first request must carry the login. Without this check the loop below would also pass if
  // the cookie were never sent at all.
  EXPECT_EQ(requests.front().header("Cookie"), testing::ServiceStandIn::session_cookie);
  for (const auto& asked : requests) {
    const bool to_service = !asked.header("Host").starts_with("localhost:");
    EXPECT_TRUE(to_service || asked.header("Cookie").empty()) << asked.target;
  }
  // Shows that the redirect was really followed, so the loop above had a request to the other host
  // to judge.
  EXPECT_EQ(requests.back().header("Host"), "localhost:" + std::to_string(files_.port()));
}

// The window's notice and mirevo-cli's own words both in Chinese.
TEST_F(CliDownload, AnExpiredSharePageFailsWithTheWindowsNotice) {
  const testing::ProgramLocale chinese("zh_CN.UTF-8");
  testing::ServiceStandIn service;
  setenv("MIREVO_WEB_ROOT", service.root().c_str(), 1);
  const ProgramOutcome outcome = download({service.share_address("expired")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "\n");
  EXPECT_EQ(outcome.err, "mirevo-cli: 第 1 个参数：提示：该文件已到期，无法解析下载地址...\n");
}

// An address that does not exist is no reason for aria2 to refuse the task, so both items get a
// gid. The failure shows up only while the download is followed, and it still turns the exit
// status into 1.
TEST_F(CliDownload, WaitReportsADownloadThatFailsWithAria2sReason) {
  files_.add_file("/here.bin", "here");
  const ProgramOutcome outcome = download({"--wait", files_.url("/gone.zip"), files_.url("/here.bin")});
  EXPECT_EQ(outcome.status, 1);
  const auto gids = lines_of(outcome.out);
  ASSERT_EQ(gids.size(), 2u);
  EXPECT_TRUE(is_gid(gids[0]) && is_gid(gids[1])) << outcome.out;
  EXPECT_NE(outcome.err.find("mirevo-cli: failed: gone.zip: Resource not found\n"), std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find("mirevo-cli: completed: here.bin\n"), std::string::npos) << outcome.err;
}

// One batch goes, then aria2 dies: the batch's tasks are handed, the rest
// reported.
TEST_F(CliDownload, AnAria2KilledMidWayKeepsTheTasksHandedAndReportsTheRest) {
  testing::RpcRelay relay(aria2_.port(), 1, [this] { aria2_.kill_now(); });
  // Two items more than fit in one call, so with N tasks per call, arguments N + 1 and N + 2 are
  // left when aria2 dies.
  const std::size_t items = tasks_per_call + 2;
  const ProgramOutcome outcome = download_at(relay.rpc_url(), std::vector<std::string>(items, magnet));

  EXPECT_EQ(outcome.status, 1);
  const auto lines = lines_of(outcome.out);
  ASSERT_EQ(lines.size(), items) << outcome.out;
  for (std::size_t i = 0; i < tasks_per_call; ++i) EXPECT_TRUE(is_gid(lines[i])) << i << ": " << lines[i];
  EXPECT_EQ(lines[items - 2], "");
  EXPECT_EQ(lines[items - 1], "");
  // The two leftovers are worded differently: argument N + 1 gets the failure itself, argument N +
  // 2 "not handed over" before the same reason.
  const std::string gone = "aria2 does not answer at " + relay.rpc_url();
  const std::string first_gone = "argument " + std::to_string(items - 1) + ": ";
  EXPECT_NE(outcome.err.find("mirevo-cli: " + first_gone + gone), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("mirevo-cli: argument " + std::to_string(items) + ": not handed over: " + gone),
            std::string::npos)
      << outcome.err;
}

// One way for the RPC address to be wrong, with the advice the user should then read. The address
// is known only once the case has set up its server, so the message holds a placeholder for it.
struct RpcFailureCase {
  const char* name;
  // Where the calls go (kept alive by the holder) and the secret given.
  std::function<std::pair<std::shared_ptr<void>, std::string>(const testing::Aria2Daemon&)> place;
  std::string secret;
  std::string message;  // "<rpc>" stands for the address
};
void PrintTo(const RpcFailureCase& c, std::ostream* os) { *os << c.name; }

class CliDownloadRpcFailure : public CliDownload, public ::testing::WithParamInterface<RpcFailureCase> {};

TEST_P(CliDownloadRpcFailure, SaysWhatToDoAndNeverShowsTheSecret) {
  // The holder has to stay in scope until the program has ended, since it keeps whatever stands at
  // the address alive.
  const auto [holder, rpc] = GetParam().place(aria2_);
  setenv("MIREVO_ARIA2_SECRET", GetParam().secret.c_str(), 1);
  const ProgramOutcome outcome = download_at(rpc, {"http://127.0.0.1/a.bin", "http://127.0.0.1/b.bin"});

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "\n\n");
  // Puts the real address into the expected text, so that the output can be compared whole instead
  // of piece by piece.
  const std::string message = std::regex_replace(GetParam().message, std::regex("<rpc>"), rpc);
  EXPECT_EQ(outcome.err, "mirevo-cli: argument 1: " + message +
                             "\nmirevo-cli: argument 2: not handed over: " + message + "\n");
  // Looks for the very secret the program was given, in the one stream that carries text in these
  // cases.
  EXPECT_EQ(outcome.err.find(GetParam().secret), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliDownloadRpcFailure,
    ::testing::Values(
        RpcFailureCase{"WrongSecret",
                       [](const testing::Aria2Daemon& aria2) {
                         // Nothing to hold: this aria2 belongs to the fixture, and the secret
                         // alone is wrong.
                         return std::pair{std::shared_ptr<void>(), aria2.rpc_url()};
                       },
                       "wrong-secret-4711",
                       "aria2 at <rpc> refuses the secret: set MIREVO_ARIA2_SECRET, or the "
                       "secret in the window's download settings"},
        RpcFailureCase{"ClosedPort",
                       [](const testing::Aria2Daemon&) {
                         auto port = std::make_shared<testing::ClosedPort>();
                         return std::pair{std::shared_ptr<void>(port), port->root() + "/jsonrpc"};
                       },
                       "secret-4711",
                       "aria2 does not answer at <rpc>: start it with --enable-rpc, or give "
                       "its address with --rpc or MIREVO_ARIA2_RPC"},
        RpcFailureCase{"NotAria2",
                       [](const testing::Aria2Daemon&) {
                         // A server that speaks HTTP but not aria2's RPC, which must be told apart
                         // from a port where nothing answers.
                         auto server = std::make_shared<testing::FileServer>();
                         return std::pair{std::shared_ptr<void>(server), server->url("/jsonrpc")};
                       },
                       "secret-4711",
                       "what answers at <rpc> is not aria2: check the address (--rpc or "
                       "MIREVO_ARIA2_RPC)"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(CliDownload, FindsAria2ThroughTheEnvironmentAndTheSecretInThePreferencesFile) {
  // No secret service answers: the secret store falls back to the file.
  unsetenv("MIREVO_ARIA2_SECRET");
  // The bus address names a socket that does not exist, so the developer's own secret service
  // cannot be reached and the fallback is used on every machine.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home_ / "no-bus").string()).c_str(), 1);
  setenv("MIREVO_ARIA2_RPC", aria2_.rpc_url().c_str(), 1);
  std::filesystem::create_directories(home_ / "config" / "mirevo");
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the program reads it.
  std::ofstream(home_ / "config" / "mirevo" / "mirevo.conf")
      << "[download]\naria2_secret=" << aria2_.secret() << "\n";

  // Run without the download() helper, which would add --rpc and so pass over the environment
  // variable being tested.
  const ProgramOutcome outcome = testing::run_program({MIREVO_CLI_PATH, "download", magnet});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(is_gid(lines_of(outcome.out).at(0))) << outcome.out;
}

// Keeps the permission bits and drops the file type. A path that cannot be read gives 0, which
// equals neither of the modes expected below, so a missing file fails the test.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(CliDownload, SendsNothingToAPortAnotherUserListensOnAndClosesAnOlderPreferencesFile) {
  const testing::ForeignListener foreign;
  // Where no listener under another user can be set up, the test is skipped with the reason and
  // does not count as passed.
  if (!foreign.running()) GTEST_SKIP() << foreign.why_not();
  // An older version left the secret in preferences others could read.
  unsetenv("MIREVO_ARIA2_SECRET");
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home_ / "no-bus").string()).c_str(), 1);
  const std::filesystem::path preferences = home_ / "config" / "mirevo" / "mirevo.conf";
  std::filesystem::create_directories(preferences.parent_path());
  std::ofstream(preferences) << "[download]\naria2_secret=the-users-secret-4711\n";
  ::chmod(preferences.parent_path().c_str(), 0755);
  ::chmod(preferences.c_str(), 0644);

  setenv("MIREVO_ARIA2_RPC", foreign.rpc_url().c_str(), 1);
  const ProgramOutcome outcome = testing::run_program({MIREVO_CLI_PATH, "download", magnet});
  EXPECT_EQ(outcome.status, 1);
  const std::string port = std::to_string(foreign.port());
  EXPECT_EQ(outcome.err, "mirevo-cli: argument 1: port " + port + " of " + foreign.rpc_url() +
                             " belongs to another user of this machine: nothing was sent to it; give "
                             "aria2's address with --rpc or MIREVO_ARIA2_RPC\n");
  // The listener's own record is the proof. The error text alone would not show whether the secret
  // had already gone out.
  EXPECT_EQ(foreign.received(), "") << "the other user's listener got a call";
  // The program narrows the file to its owner, and the folder as well, even though the download
  // itself is refused.
  EXPECT_EQ(mode_of(preferences), 0600U);
  EXPECT_EQ(mode_of(preferences.parent_path()), 0700U);
}

// Status 2 marks a wrong command line, as against 1 for items that failed. The second address has
// a port but no scheme, and that is refused as well. No aria2 is needed, so the fixture is not
// used.
TEST(CliDownloadUsage, ABadRpcAddressOrOptionIsAUsageError) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--rpc", "ftp://127.0.0.1/jsonrpc", "http://x/a"},
        std::vector<std::string>{"--rpc", "127.0.0.1:6800", "http://x/a"},
        std::vector<std::string>{"--bogus"}}) {
    std::vector<std::string> argv{MIREVO_CLI_PATH, "download"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProgramOutcome outcome = testing::run_program(argv);
    EXPECT_EQ(outcome.status, 2) << args.front();
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("Usage: mirevo-cli"), std::string::npos) << outcome.err;
  }
}

// No --rpc is passed here, so a test that wants the history to ask aria2 has to set
// MIREVO_ARIA2_RPC first.
ProgramOutcome history(std::vector<std::string> args) {
  args.insert(args.begin(), {MIREVO_CLI_PATH, "history"});
  return testing::run_program(args, "");
}

TEST_F(CliDownload, TheHistoryListsEachTaskAria2TookNewestFirstAndForgetsOnRequest) {
  files_.add_file("/%B1%A8%B8%E6.txt", "GBK link");  // 报告.txt in GBK
  files_.add_file("/plain.bin", "typed");
  const std::string link = thunder_link(files_.url("/报告.txt"));
  // The third item is refused before aria2 sees it. It still has its line in the output, which
  // makes three lines here but only two entries in the history.
  const ProgramOutcome handed = download({link, files_.url("/plain.bin"), "file:///etc/passwd"});
  const auto gids = lines_of(handed.out);
  ASSERT_EQ(gids.size(), 3u) << handed.out << handed.err;

  const ProgramOutcome listed = history({"--json"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  const QJsonArray entries = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out)).array();
  ASSERT_EQ(entries.size(), 2) << listed.out << "only what aria2 took";
  // Newest first turns the order round: entry 0 is the second item and goes with gids[1], entry 1
  // is the first and goes with gids[0].
  const QJsonObject newest = entries[0].toObject(), older = entries[1].toObject();
  EXPECT_EQ(newest.value("address").toString().toStdString(), files_.url("/plain.bin"));
  EXPECT_EQ(newest.value("link").toString(), QString()) << "an address given as it is has no link";
  EXPECT_EQ(newest.value("gid").toString().toStdString(), gids[1]);
  EXPECT_EQ(older.value("link").toString().toStdString(), link);
  EXPECT_EQ(older.value("file_name").toString(), QString::fromUtf8("报告.txt"));
  EXPECT_EQ(older.value("place").toString(), QStringLiteral("aria2"));
  EXPECT_EQ(older.value("gid").toString().toStdString(), gids[0]);
  for (const char* field : {"id", "time", "time_ms", "outcome", "reason", "path"})
    EXPECT_TRUE(older.contains(QString::fromLatin1(field))) << field;

  // Finds the entry by its file name, although the address was handed over with the name in
  // another encoding.
  const ProgramOutcome found = history({"--search", "报告"});
  const auto lines = lines_of(found.out);
  ASSERT_EQ(lines.size(), 1u) << found.out;
  EXPECT_TRUE(std::regex_match(lines[0],
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d  aria2  http://127\.0\.0\.1:\d+/.*)")))
      << lines[0];
  EXPECT_EQ(lines_of(history({"--limit", "1"}).out).size(), 1u);

  EXPECT_EQ(history({"--clear"}).status, 0);
  EXPECT_EQ(history({}).out, "");
}

// mirevo-cli download did not wait: mirevo-cli history asks aria2 how the
// download ended before it lists it.
TEST_F(CliDownload, TheHistoryAsksAria2HowADownloadNobodyFollowedEnded) {
  files_.add_file("/plain.bin", "typed");
  // Nothing is served at /gone.bin, so one download ends well and the other fails, both after the
  // program has already exited.
  const ProgramOutcome handed = download({files_.url("/plain.bin"), files_.url("/gone.bin")});
  ASSERT_EQ(lines_of(handed.out).size(), 2u) << handed.err;
  ASSERT_TRUE(testing::wait_until([&] { return landed("plain.bin") == "typed"; }));

  setenv("MIREVO_ARIA2_RPC", aria2_.rpc_url().c_str(), 1);
  QJsonArray entries;
  // aria2 may need a moment to give up on the missing file, so the history is asked again until
  // the newest entry, gone.bin, has an outcome.
  ASSERT_TRUE(testing::wait_until([&] {
    entries = QJsonDocument::fromJson(QByteArray::fromStdString(history({"--json"}).out)).array();
    return entries.size() == 2 && !entries[0].toObject().value("outcome").toString().isEmpty();
  }));
  EXPECT_EQ(entries[0].toObject().value("outcome").toString(), QStringLiteral("failed"));
  EXPECT_EQ(entries[1].toObject().value("outcome").toString(), QStringLiteral("completed"));
  EXPECT_EQ(entries[1].toObject().value("path").toString().toStdString(),
            (aria2_.download_dir() / "plain.bin").string());
}

TEST_F(CliDownload, NothingIsRememberedWhenTheUserSaidSo) {
  std::filesystem::create_directories(home_ / "config" / "mirevo");
  std::ofstream(home_ / "config" / "mirevo" / "mirevo.conf") << "[history]\nremember=false\n";
  files_.add_file("/plain.bin", "typed");
  // The setting concerns the history alone: the download must still succeed, or the empty list
  // below would prove nothing.
  ASSERT_EQ(download({files_.url("/plain.bin")}).status, 0);
  EXPECT_EQ(history({}).out, "");
}

}  // namespace
}  // namespace mirevo
