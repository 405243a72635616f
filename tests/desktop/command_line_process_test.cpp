// The two programs' --help and --version as a user meets them in a terminal:
// printed on standard output, exit status 0, no window and no hand-over. The
// runs have no display (an attempt at a window would end them with an error)
// and their own runtime folder, where this test listens as the running window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "mirevo_version.h"
#include "support/wait_until.h"
#include "ui/single_instance.h"

namespace mirevo {
namespace {

using testing::wait_until;

// A status of -1 marks a run that crashed. Exit codes on Linux are 0 to 255, so no ordinary exit
// can be taken for it.
struct Outcome {
  int status = -1;
  QString out;
  QString err;
};

// Plays the running window inside the test process while run() starts the real programs as
// children. The folder must be declared before running_window, whose socket path is built from it.
class CommandLineProcessTest : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  // Empty means nothing arrived. An empty list inside means a start without arguments did arrive,
  // which the "nothing" case of HandOverTest relies on.
  std::optional<QStringList> handed_over;
  // The file name is the one a program on the "offscreen" platform derives for its display, so
  // only the folder has to be passed on, through XDG_RUNTIME_DIR.
  InstanceServer running_window{
      folder.filePath("mirevo-offscreen.socket"),
      [this](const QStringList& arguments, const QString&) { handed_over = arguments; }};

  // The desktop's language for the runs.
  QString locale = QStringLiteral("C.UTF-8");

  // A failed assertion here keeps the test body from running. Otherwise every "no hand-over" check
  // would pass simply because nobody listened.
  void SetUp() override { ASSERT_TRUE(running_window.listen()); }

  // QT_QPA_PLATFORM "offscreen" lets a run make its QApplication; "xcb"
  // without a display makes that fail.
  Outcome run(const char* program, const QStringList& arguments, const QString& platform = "xcb",
              const QString& out_path = {}) {
    // Starts from the inherited environment and changes only what decides display, folders and
    // language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", platform);
    // Sends the child to the socket in this folder, so a window the user really has open is never
    // reached.
    environment.insert("XDG_RUNTIME_DIR", folder.path());
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    // LANGUAGE outranks LC_ALL when message languages are chosen, so a value left from the
    // developer's session would override the locale under test.
    environment.remove("LANGUAGE");
    environment.insert("LC_ALL", locale);
    QProcess process;
    process.setProcessEnvironment(environment);
    // With a file as standard output nothing is left to read from the process, so outcome.out
    // stays empty for such a run.
    if (!out_path.isEmpty()) process.setStandardOutputFile(out_path);
    process.start(program, arguments);
    // The event loop runs meanwhile, so a hand-over would be answered.
    EXPECT_TRUE(wait_until([&] { return process.state() == QProcess::NotRunning; }, 30000));
    QCoreApplication::processEvents();  // a hand-over's receiver runs from the loop
    Outcome outcome;
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    outcome.err = QString::fromLocal8Bit(process.readAllStandardError());
    return outcome;
  }
};

// The line break belongs to the expected text: the whole output is compared, so a missing or
// additional line fails.
const QString window_version = QStringLiteral("mirevo %1\n").arg(QString::fromUtf8(version));
const QString cli_version = QStringLiteral("mirevo-cli %1\n").arg(QString::fromUtf8(version));

// A case gives either the exact output or fragments of it. Version cases use the first, help cases
// the second, so help texts can be reworded without touching these tests.
struct TerminalCase {
  const char* name;
  const char* program;
  QStringList arguments;
  QString exact_output;  // when not empty
  QStringList output_contains;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the bytes of the struct.
void PrintTo(const TerminalCase& c, std::ostream* out) { *out << c.name; }

class TerminalAnswerTest : public CommandLineProcessTest,
                           public ::testing::WithParamInterface<TerminalCase> {};

// Standard error must be empty too, so a warning printed beside a correct answer also fails. It is
// attached to the status check because it usually tells why a run ended badly.
TEST_P(TerminalAnswerTest, PrintsAndExitsWithoutAWindowOrAHandOver) {
  const TerminalCase& c = GetParam();
  const Outcome outcome = run(c.program, c.arguments);
  EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
  EXPECT_EQ(outcome.err, "");
  if (!c.exact_output.isEmpty()) {
    EXPECT_EQ(outcome.out, c.exact_output);
  }
  for (const QString& part : c.output_contains)
    EXPECT_TRUE(outcome.out.contains(part)) << outcome.out.toStdString();
  EXPECT_FALSE(handed_over.has_value());
}

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalAnswerTest,
    ::testing::Values(
        TerminalCase{"window_version", MIREVO_WINDOW_PROGRAM, {"--version"}, window_version, {}},
        TerminalCase{"window_v", MIREVO_WINDOW_PROGRAM, {"-v"}, window_version, {}},
        TerminalCase{"window_help", MIREVO_WINDOW_PROGRAM, {"--help"}, {}, {"Usage:", "[LINK]", "--version"}},
        TerminalCase{"window_h", MIREVO_WINDOW_PROGRAM, {"-h"}, {}, {"Usage:", "[LINK]", "--version"}},
        // Qt's own options are not known before there is a display.
        TerminalCase{"window_help_among_qt_options",
                     MIREVO_WINDOW_PROGRAM,
                     {"-platform", "offscreen", "--help"},
                     {},
                     {"Usage:"}},
        TerminalCase{"window_help_with_a_link",
                     MIREVO_WINDOW_PROGRAM,
                     {"thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa", "--help"},
                     {},
                     {"Usage:"}},
        TerminalCase{"cli_version", MIREVO_CLI_PROGRAM, {"--version"}, cli_version, {}},
        TerminalCase{
            "cli_help", MIREVO_CLI_PROGRAM, {"--help"}, {}, {"encode", "decode", "resolve", "--version"}}),
    [](const ::testing::TestParamInfo<TerminalCase>& test) { return test.param.name; });

// On "offscreen" the program could start fully and deliver the link that follows the bad option,
// so the empty handed_over means something here. The two fragments looked for in the message, the
// option's name and "--help", do not depend on the language it is written in.
TEST_F(CommandLineProcessTest, AnUnknownOptionIsAUsageErrorAndReachesNoWindow) {
  const Outcome outcome =
      run(MIREVO_WINDOW_PROGRAM, {"--bogus", "thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa"}, "offscreen");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(outcome.err.contains("bogus")) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.contains("--help")) << outcome.err.toStdString();
  EXPECT_FALSE(handed_over.has_value());
}

// help_line is looked for on the standard output of --help, usage_line on the standard error of an
// unknown option. Both are UTF-8.
struct LanguageCase {
  const char* locale;
  const char* help_line;
  const char* usage_line;
};

class WindowTerminalLanguageTest : public CommandLineProcessTest,
                                   public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(WindowTerminalLanguageTest, HelpAndUsageErrorSpeakTheDesktopsLanguage) {
  // Must be set before run(), which copies it into the child's LC_ALL.
  locale = QString::fromLatin1(GetParam().locale);
  const Outcome help = run(MIREVO_WINDOW_PROGRAM, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.contains(QString::fromUtf8(GetParam().help_line))) << help.out.toStdString();
  const Outcome usage = run(MIREVO_WINDOW_PROGRAM, {"--bogus"}, "offscreen");
  EXPECT_EQ(usage.status, 2);
  EXPECT_TRUE(usage.err.contains(QString::fromUtf8(GetParam().usage_line))) << usage.err.toStdString();
}

// C.UTF-8 names no language and expects the same Chinese text as zh_CN, so Chinese is what a
// desktop without a language gets.
INSTANTIATE_TEST_SUITE_P(
    Locales, WindowTerminalLanguageTest,
    ::testing::Values(
        LanguageCase{"en_US.UTF-8", "-h, --help             Shows this help and exits.",
                     "Run mirevo --help for more."},
        LanguageCase{"zh_CN.UTF-8", "-h, --help             显示本帮助后退出。", "用法见 mirevo --help。"},
        LanguageCase{"C.UTF-8", "-h, --help             显示本帮助后退出。", "用法见 mirevo --help。"}),
    [](const ::testing::TestParamInfo<LanguageCase>& test) {
      // Keeps what stands before the first dot, since dots and hyphens are not allowed in test
      // names: "en_US.UTF-8" becomes "en_US" and "C.UTF-8" becomes "C".
      return QString::fromLatin1(test.param.locale).section('.', 0, 0).toStdString();
    });

// On Linux every write to /dev/full fails as if the disk were full. Buffered output may meet that
// error only when it is flushed, so a program that ignored the flush would still exit with 0.
// Status 1 keeps this failure apart from the 2 of a usage error.
TEST_F(CommandLineProcessTest, VersionThatCannotBeWrittenIsAFailure) {
  const Outcome outcome = run(MIREVO_WINDOW_PROGRAM, {"--version"}, "xcb", "/dev/full");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_FALSE(outcome.err.isEmpty());
}

// The other side: what is no option still goes to the running window, without
// Qt's options and without the "--" that ends the options.
struct HandOverCase {
  // arguments is the child's command line, handed_over the list the running window must receive
  // from it.
  const char* name;
  QStringList arguments;
  QStringList handed_over;
};

void PrintTo(const HandOverCase& c, std::ostream* out) { *out << c.name; }

class HandOverTest : public CommandLineProcessTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, TheStartArgumentsReachTheRunningWindow) {
  const Outcome outcome = run(MIREVO_WINDOW_PROGRAM, GetParam().arguments, "offscreen");
  EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
  EXPECT_EQ(outcome.out, "");
  // Has to be an assertion that ends the test, because the next line reads the value. It holds for
  // the case without arguments as well: that start must still deliver an empty list.
  ASSERT_TRUE(handed_over.has_value());
  EXPECT_EQ(*handed_over, GetParam().handed_over);
}

const QString link = "thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa";

// In the last case the "--" is dropped and "--help" arrives as a plain argument. No help is
// printed, which the check for empty output confirms.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverTest,
    ::testing::Values(HandOverCase{"nothing", {}, {}}, HandOverCase{"a_link", {link}, {link}},
                      HandOverCase{"two_arguments", {link, "x"}, {link, "x"}},
                      HandOverCase{"qt_option_and_a_link", {"-platform", "offscreen", link}, {link}},
                      HandOverCase{"help_after_double_dash", {"--", "--help"}, {"--help"}}),
    [](const ::testing::TestParamInfo<HandOverCase>& test) { return test.param.name; });

}  // namespace
}  // namespace mirevo

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // QProcess and the local socket server need an application object and its event loop. GoogleTest
  // goes first and takes its own flags out of argv.
  QCoreApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
