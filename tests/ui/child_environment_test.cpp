// The programs the window starts never see MIREVO_ARIA2_SECRET: the desktop
// opener, the private aria2 and the clipboard reader, each pointed at a
// stand-in that writes down the environment it was started with.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "aria2/private_aria2.h"
#include "support/case_names.h"
#include "support/files.h"
#include "support/wait_until.h"
#include "ui/copy_confirmation.h"
#include "ui/desktop_opener.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;

// Searched for by value as well as by the variable's name, so it would also be found if it reached
// a child under another name.
constexpr char secret[] = "the-users-secret-4711";

struct ChildCase {
  const char* program;  // the name the window starts it by
  std::function<void(const testing::TempFolder& folder, QObject& owner)> start;
};
void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.program; }

// Puts an executable script named like the program first on PATH, so that a start by bare name
// runs the script. The objects of the test body are gone before the destructor puts PATH back.
class ChildEnvironment : public ::testing::TestWithParam<ChildCase> {
 protected:
  ChildEnvironment() {
    // Written whole, then renamed: once it is there, it is complete.
    const fs::path stand_in = folder / GetParam().program;
    // The temporary stream closes at the end of this statement. The script has to be closed before
    // it is started, since Linux refuses to execute a file that is still open for writing.
    std::ofstream(stand_in) << "#!/bin/sh\nenv > '" << (folder / "record.tmp").string() << "'\nmv '"
                            << (folder / "record.tmp").string() << "' '" << record().string() << "'\n";
    fs::permissions(stand_in, fs::perms::owner_all);
    path_ = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder.path().string()) + ":/usr/bin:/bin");
    qputenv("MIREVO_ARIA2_SECRET", secret);
    qputenv("MIREVO_CHILD_MARK", "inherited");
  }
  ~ChildEnvironment() override {
    qputenv("PATH", path_);
    qunsetenv("MIREVO_ARIA2_SECRET");
    qunsetenv("MIREVO_CHILD_MARK");
  }
  fs::path record() const { return folder / "record"; }

  testing::TempFolder folder{"mirevo-child-environment"};
  QByteArray path_;
};

TEST_P(ChildEnvironment, HasNoAria2SecretButTheRestOfTheEnvironment) {
  QObject owner;
  GetParam().start(folder, owner);
  ASSERT_TRUE(testing::wait_until([&] { return fs::exists(record()); }))
      << GetParam().program << " was not started from PATH";
  const std::string environment = testing::read_whole_file(record());
  // Gives the two checks below their meaning: a child started with an emptied environment would
  // pass those as well.
  EXPECT_NE(environment.find("MIREVO_CHILD_MARK=inherited"), std::string::npos) << environment;
  EXPECT_EQ(environment.find("MIREVO_ARIA2_SECRET"), std::string::npos);
  EXPECT_EQ(environment.find(secret), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildEnvironment,
    ::testing::Values(ChildCase{"gio",
                                [](const testing::TempFolder&, QObject& owner) {
                                  open_with_desktop(
                                      "http://127.0.0.1/a.bin", [](bool) {}, owner);
                                }},
                      ChildCase{"aria2c",
                                [](const testing::TempFolder& folder, QObject& owner) {
                                  // The owner is the parent and deletes the object when the test
                                  // body ends, so it lives through the wait for the record.
                                  auto* aria2 = new PrivateAria2(
                                      {QString::fromStdString((folder / "Downloads").string()),
                                       QString::fromStdString((folder / "state" / "aria2.session").string())},
                                      &owner);
                                  aria2->start(1, PrivateAria2::new_secret(), [](bool) {});
                                }},
                      ChildCase{"wl-paste",
                                [](const testing::TempFolder& folder, QObject& owner) {
                                  // The reader is given by its full path, so this case does not
                                  // depend on the PATH lookup. The reported outcome is ignored,
                                  // since only the record counts.
                                  auto* reader = new CopyConfirmation(
                                      {QString::fromStdString((folder / "wl-paste").string()), {}, false},
                                      [](auto) {});
                                  reader->setParent(&owner);
                                  reader->copy(QStringLiteral("http://127.0.0.1/a.bin"));
                                }}),
    [](const auto& param_info) { return testing::name_from_text(param_info.param.program); });

}  // namespace
}  // namespace mirevo
