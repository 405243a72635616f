// mirevo --register-browsers and --unregister-browsers as a user runs them in
// a terminal without a display, with a home folder of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "app/browser_host_process.h"
#include "support/files.h"
#include "support/program_locale.h"
#include "support/run_program.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;

// Runs the window program with its two registration options and checks the manifests it writes,
// what it prints and what it leaves untouched. One table says where each browser keeps its
// settings and its manifest, and a test makes a browser "found" by creating its settings folder
// under the private home. The environment prepared by the fixture must be in place before the
// program runs, because that is how the program learns which folders to use. A last step starts
// the host from the written manifests, tying registration to the host's own check of its callers.
struct Browser {
  const char* name;
  const char* config_folder;  // under the home folder
  const char* manifest;       // under the home folder
  bool firefox;
};

// The tests pick rows by index (0, 1, 2, 5 and 7), and the Chinese one expects the name in row 1,
// so a new row belongs at the end.
const Browser browsers[] = {
    {"Chromium", "config/chromium", "config/chromium/NativeMessagingHosts/mirevo_host.json", false},
    {"Google Chrome", "config/google-chrome", "config/google-chrome/NativeMessagingHosts/mirevo_host.json",
     false},
    {"Brave", "config/BraveSoftware/Brave-Browser",
     "config/BraveSoftware/Brave-Browser/NativeMessagingHosts/mirevo_host.json", false},
    {"Vivaldi", "config/vivaldi", "config/vivaldi/NativeMessagingHosts/mirevo_host.json", false},
    {"Microsoft Edge", "config/microsoft-edge", "config/microsoft-edge/NativeMessagingHosts/mirevo_host.json",
     false},
    {"Firefox", ".mozilla", ".mozilla/native-messaging-hosts/mirevo_host.json", true},
    {"LibreWolf", ".librewolf", ".librewolf/native-messaging-hosts/mirevo_host.json", true},
    {"Waterfox", ".waterfox", ".waterfox/native-messaging-hosts/mirevo_host.json", true},
};

class BrowserRegistration : public ::testing::Test {
 protected:
  // XDG_CONFIG_HOME is "config" inside the home folder, which is why the table's Chromium paths
  // begin with "config/" and not ".config/".
  void SetUp() override {
    setenv("HOME", home_.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
  }
  void TearDown() override {
    if (saved_home_) setenv("HOME", saved_home_->c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }

  // The window program on the terminal, with no display to reach.
  static testing::ProgramOutcome mirevo(const char* option) {
    // Both display variables are removed while the X platform is demanded, so a run that tried to
    // open a window would have no display for it.
    return testing::run_program({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                 "QT_QPA_PLATFORM=xcb", MIREVO_WINDOW_PROGRAM, option});
  }
  fs::path at(const char* relative) const { return home_ / relative; }

  testing::TempFolder home_{"mirevo-register"};
  // Read while the fixture is constructed, which gtest does before SetUp replaces HOME. The null
  // check is needed because a std::string cannot be built from a null pointer.
  std::optional<std::string> saved_home_ = [] {
    const char* home = std::getenv("HOME");
    return home ? std::optional<std::string>(home) : std::nullopt;
  }();
  // Pins the language of the program's messages, which the tests compare as text, whatever locale
  // the developer uses.
  testing::ProgramLocale english_{"en_US.UTF-8"};
};

// Text that is not JSON gives an empty object, so the comparisons that follow fail with a message
// instead of stopping the run.
QJsonObject manifest_at(const fs::path& path) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(testing::read_whole_file(path))).object();
}

TEST_F(BrowserRegistration, WritesTheManifestForEveryBrowserFoundAndRemovesThem) {
  // Two browsers of each kind. The pointers lead into the table itself, so that the search below
  // can compare addresses.
  const std::vector<const Browser*> found = {&browsers[0], &browsers[2], &browsers[5], &browsers[7]};
  for (const Browser* browser : found) fs::create_directories(at(browser->config_folder));

  const testing::ProgramOutcome registered = mirevo("--register-browsers");
  EXPECT_EQ(registered.status, 0) << registered.err;
  // The manifest must hold the absolute path with symbolic links resolved, hence the canonical
  // form on this side of the comparison.
  const std::string host = fs::canonical(MIREVO_BROWSER_HOST).string();
  for (const Browser& browser : browsers) {
    const bool is_found = std::find(found.begin(), found.end(), &browser) != found.end();
    EXPECT_EQ(fs::exists(at(browser.manifest)), is_found) << browser.name;
    // For a browser that is not there, even its settings folder must not appear: creating it would
    // make the browser look installed on the next run.
    EXPECT_EQ(fs::exists(at(browser.config_folder)), is_found) << browser.name;
    const std::string said = std::string("Registered the browser extension's host for ") + browser.name +
                             ": " + at(browser.manifest).string() + "\n";
    EXPECT_EQ(registered.out.find(said) != std::string::npos, is_found) << registered.out;
    if (!is_found) continue;

    const QJsonObject manifest = manifest_at(at(browser.manifest));
    EXPECT_EQ(manifest.value("name"), "mirevo_host");
    EXPECT_EQ(manifest.value("type"), "stdio");
    EXPECT_EQ(manifest.value("path").toString().toStdString(), host);
    const QJsonArray origins{"chrome-extension://kiokbnibmiefkjgdhfedcehppobmlhld/"};
    const QJsonArray extensions{"browser@mirevo.invalid"};
    // Each kind names only its own callers.
    EXPECT_EQ(manifest.keys().size(), 5) << browser.name;
    if (browser.firefox) {
      EXPECT_EQ(manifest.value("allowed_extensions"), extensions) << browser.name;
    } else {
      EXPECT_EQ(manifest.value("allowed_origins"), origins) << browser.name;
    }
  }

  const testing::ProgramOutcome unregistered = mirevo("--unregister-browsers");
  EXPECT_EQ(unregistered.status, 0) << unregistered.err;
  // Only the manifest goes. The settings folder belongs to the browser and has to survive.
  for (const Browser* browser : found) {
    EXPECT_FALSE(fs::exists(at(browser->manifest))) << browser->name;
    EXPECT_TRUE(fs::exists(at(browser->config_folder))) << browser->name;
    EXPECT_NE(unregistered.out.find(std::string("Unregistered for ") + browser->name + ": " +
                                    at(browser->manifest).string()),
              std::string::npos)
        << unregistered.out;
  }
  // A second removal finds nothing and says so. The whole output is compared, so no browser may be
  // named again.
  EXPECT_EQ(mirevo("--unregister-browsers").out, "No browser has the browser extension's host registered.\n");
}

// The host the manifests name answers the callers they allow.
TEST_F(BrowserRegistration, TheRegisteredHostAnswersTheCallersItsManifestsAllow) {
  fs::create_directories(at(browsers[0].config_folder));
  fs::create_directories(at(browsers[5].config_folder));
  ASSERT_EQ(mirevo("--register-browsers").status, 0);
  const QJsonObject chromium = manifest_at(at(browsers[0].manifest));
  const QJsonObject firefox = manifest_at(at(browsers[5].manifest));
  const std::string ping = testing::frame(QJsonObject{{"type", "ping"}});
  // The host's path and the caller's id are taken from the written manifests and not from
  // constants, so the test fails if registration and host ever disagree. Each pair imitates its
  // browser: Chromium passes the origin alone, Firefox the manifest's path followed by the id.
  for (const auto& [manifest, arguments] :
       {std::pair{chromium,
                  std::vector<std::string>{chromium.value("allowed_origins")[0].toString().toStdString()}},
        std::pair{firefox, std::vector<std::string>{
                               at(browsers[5].manifest).string(),
                               firefox.value("allowed_extensions")[0].toString().toStdString()}}}) {
    std::vector<std::string> argv{manifest.value("path").toString().toStdString()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const testing::ProgramOutcome answered = testing::run_program(argv, ping);
    EXPECT_EQ(answered.status, 0) << answered.err;
    EXPECT_NE(answered.out.find(R"("ok":true)"), std::string::npos) << answered.out;
  }
}

TEST_F(BrowserRegistration, WithoutABrowserNothingIsWritten) {
  const testing::ProgramOutcome registered = mirevo("--register-browsers");
  EXPECT_EQ(registered.status, 0) << registered.err;
  EXPECT_NE(registered.out.find("run the browser once first"), std::string::npos) << registered.out;
  // The program must not create even an empty folder in the home when it has nothing to register.
  EXPECT_TRUE(fs::is_empty(home_.path()));
}

TEST_F(BrowserRegistration, SpeaksChineseInAChineseLocale) {
  fs::create_directories(at(browsers[1].config_folder));
  // Constructed after the fixture's English locale, so it is the one in force when the program
  // starts.
  const testing::ProgramLocale chinese("zh_CN.UTF-8");
  const testing::ProgramOutcome registered = mirevo("--register-browsers");
  EXPECT_EQ(registered.out,
            "已为 Google Chrome 登记浏览器扩展的宿主程序：" + at(browsers[1].manifest).string() + "\n");
}

}  // namespace
}  // namespace mirevo
