// How the window program reads its command line, before and after Qt has
// taken its own options away.
#include "app/window_command_line.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

using Request = WindowCommandLine::Request;

struct CommandLineCase {
  const char* name;
  QStringList arguments;  // after the program's name
  Request request;
  QStringList start_arguments;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

class WindowCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(WindowCommandLineTest, ReadsTheRequestAndTheStartArguments) {
  const CommandLineCase& c = GetParam();
  const WindowCommandLine line = read_window_command_line(QStringList{"mirevo"} + c.arguments);
  EXPECT_EQ(line.request, c.request);
  if (c.request == Request::window) {
    EXPECT_EQ(line.start_arguments, c.start_arguments);
  }
  EXPECT_EQ(line.error.isEmpty(), c.request != Request::usage_error) << line.error.toStdString();
}

const QString link = "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==";

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandLineTest,
    ::testing::Values(
        CommandLineCase{"nothing", {}, Request::window, {}},
        CommandLineCase{"a_link", {link}, Request::window, {link}},
        // The window judges these itself and says so in its status bar.
        CommandLineCase{"two_arguments", {link, "x"}, Request::window, {link, "x"}},
        CommandLineCase{
            "no_link", {"http://example.com/a.zip"}, Request::window, {"http://example.com/a.zip"}},
        CommandLineCase{"a_lone_dash", {"-"}, Request::window, {"-"}},
        CommandLineCase{"after_double_dash", {"--", "--help"}, Request::window, {"--help"}},
        CommandLineCase{"help", {"--help"}, Request::help, {}},
        CommandLineCase{"h", {"-h"}, Request::help, {}},
        CommandLineCase{"version", {"--version"}, Request::version, {}},
        CommandLineCase{"v", {"-v"}, Request::version, {}},
        CommandLineCase{"help_after_a_link", {link, "--help"}, Request::help, {}},
        CommandLineCase{"register_browsers", {"--register-browsers"}, Request::register_browsers, {}},
        CommandLineCase{"unregister_browsers", {"--unregister-browsers"}, Request::unregister_browsers, {}},
        CommandLineCase{"help_over_registering", {"--register-browsers", "--help"}, Request::help, {}},
        // Before QApplication has taken Qt's options, help is still found.
        CommandLineCase{"help_among_qt_options", {"-platform", "offscreen", "--help"}, Request::help, {}},
        // Qt's -reverse and -stylesheet are words, not the letters v and h.
        CommandLineCase{"qt_word_with_v", {"-reverse"}, Request::usage_error, {}},
        CommandLineCase{"qt_word_with_h", {"-stylesheet", "a.qss"}, Request::usage_error, {}},
        CommandLineCase{"unknown_option", {"--bogus", link}, Request::usage_error, {}}),
    [](const ::testing::TestParamInfo<CommandLineCase>& test) { return test.param.name; });

TEST(WindowCommandLineErrorTest, NamesTheUnknownOption) {
  const WindowCommandLine line = read_window_command_line({"mirevo", "--bogus"});
  EXPECT_TRUE(line.error.contains("bogus")) << line.error.toStdString();
}

}  // namespace
}  // namespace mirevo
