/*
 * Reads the arguments into a request and answers the requests that need no window. The same
 * describe sets up the parser for reading and for printing the help, so the help lists the options
 * the reader knows. The window's main reads twice: first the raw arguments, where an unknown
 * option may be Qt's own and a usage error is passed over, then what QApplication has left, where
 * the error counts.
 */
#include "app/window_command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "app/browser_registration.h"
#include "mirevo_version.h"

namespace mirevo {
namespace {

// Shared by addOption and isSet: a name that differed between the two would leave its option
// unseen.
const QString help_name = QStringLiteral("help");
const QString version_name = QStringLiteral("version");
const QString register_name = QStringLiteral("register-browsers");
const QString unregister_name = QStringLiteral("unregister-browsers");

void describe(QCommandLineParser& parser) {
  // "-platform" is one (Qt's) option, not the letters p, l, a, t, f, o, r, m.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QCoreApplication::translate(
      "CommandLine",
      "Mirevo 把下载地址转成迅雷、快车、旋风和 RayFile 专用链，也把专用链还原成地址；\n"
      "复制到剪贴板的专用链会被立即解析，115 网盘的分享页会被解析出下载地址。\n"
      "\n"
      "每个用户只运行一个窗口：之后的启动把链接交给运行中的窗口后退出。\n"
      "Qt 自带的选项（例如 -platform offscreen）同样可用。"));
  parser.addOption(
      {{QStringLiteral("h"), help_name}, QCoreApplication::translate("CommandLine", "显示本帮助后退出。")});
  parser.addOption(
      {{QStringLiteral("v"), version_name}, QCoreApplication::translate("CommandLine", "显示版本后退出。")});
  parser.addOption({register_name, QCoreApplication::translate(
                                       "CommandLine",
                                       "为本用户找到的每个浏览器（Chromium、Chrome、Brave、Vivaldi、Edge、\n"
                                       "Firefox、LibreWolf、Waterfox）登记浏览器扩展的宿主程序后退出。")});
  parser.addOption({unregister_name, QCoreApplication::translate("CommandLine", "取消这些登记后退出。")});
  parser.addPositionalArgument(
      QStringLiteral("LINK"),
      QCoreApplication::translate("CommandLine",
                                  "启动时立即解析的 thunder://、flashget://、qqdl:// 或 fs2you:// 链接。"),
      QStringLiteral("[LINK]"));
}

}  // namespace

WindowCommandLine read_window_command_line(const QStringList& arguments) {
  QCommandLineParser parser;
  describe(parser);
  WindowCommandLine line;
  // parse reports an error through its result, where process would print it and end the program;
  // the raw arguments may hold Qt's options, so an error must not end it here.
  const bool understood = parser.parse(arguments);
  // In the raw arguments "-platform offscreen" leaves "offscreen" here as if it were a link. That
  // is why main takes just the request from its first reading and the start arguments from the
  // second.
  line.start_arguments = parser.positionalArguments();
  // The order decides between several options: "--version --help" gives the help. The parse error
  // is looked at last, since the options the parser knows are set even when it met an unknown one.
  if (parser.isSet(help_name)) {
    line.request = WindowCommandLine::Request::help;
  } else if (parser.isSet(version_name)) {
    line.request = WindowCommandLine::Request::version;
  } else if (parser.isSet(register_name)) {
    line.request = WindowCommandLine::Request::register_browsers;
  } else if (parser.isSet(unregister_name)) {
    line.request = WindowCommandLine::Request::unregister_browsers;
  } else if (!understood) {
    line.request = WindowCommandLine::Request::usage_error;
    line.error = parser.errorText();
  }
  return line;
}

int answer_on_terminal(WindowCommandLine::Request request) {
  // The registration calls' results become the exit status as they are.
  if (request == WindowCommandLine::Request::register_browsers) return register_browsers();
  if (request == WindowCommandLine::Request::unregister_browsers) return unregister_browsers();
  QString text;
  if (request == WindowCommandLine::Request::version) {
    text = QCoreApplication::applicationName() + ' ' + QString::fromUtf8(version) + '\n';
  } else {
    // Reached for whatever is not version or a registration, so the caller keeps window and
    // usage_error away. The help needs the options described, not a parse.
    QCommandLineParser parser;
    describe(parser);
    text = parser.helpText();
  }
  // fwrite has to report the size of these converted bytes, not of the text. The flush is checked
  // as well, because a short text can sit in the buffer and fail when it is written out.
  const QByteArray bytes = text.toLocal8Bit();
  // A full disk or a closed pipe is no success.
  if (std::fwrite(bytes.constData(), 1, bytes.size(), stdout) != static_cast<std::size_t>(bytes.size()) ||
      std::fflush(stdout) != 0) {
    const QString failure = QCoreApplication::translate("CommandLine", "mirevo：无法写入标准输出\n");
    std::fputs(failure.toLocal8Bit().constData(), stderr);
    return 1;
  }
  return 0;
}

}  // namespace mirevo
