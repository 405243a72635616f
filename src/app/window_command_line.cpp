#include "app/window_command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "mirevo_version.h"

namespace mirevo {
namespace {

const QString help_name = QStringLiteral("help");
const QString version_name = QStringLiteral("version");

void describe(QCommandLineParser& parser) {
  // "-platform" is one (Qt's) option, not the letters p, l, a, t, f, o, r, m.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("Mirevo turns download addresses into Thunder, FlashGet, QQ Whirlwind and RayFile\n"
                     "links and back, decodes links copied to the clipboard, and resolves share pages\n"
                     "of the 115 file-sharing service.\n"
                     "\n"
                     "Only one window runs per user: a later start hands its link to the running\n"
                     "window and exits. Qt's own options (such as -platform offscreen) work too."));
  parser.addOption({{QStringLiteral("h"), help_name}, QStringLiteral("Shows this help and exits.")});
  parser.addOption({{QStringLiteral("v"), version_name}, QStringLiteral("Shows the version and exits.")});
  parser.addPositionalArgument(
      QStringLiteral("LINK"),
      QStringLiteral("A thunder://, flashget://, qqdl:// or fs2you:// link to decode at once."),
      QStringLiteral("[LINK]"));
}

}  // namespace

WindowCommandLine read_window_command_line(const QStringList& arguments) {
  QCommandLineParser parser;
  describe(parser);
  WindowCommandLine line;
  const bool understood = parser.parse(arguments);
  line.start_arguments = parser.positionalArguments();
  if (parser.isSet(help_name)) {
    line.request = WindowCommandLine::Request::help;
  } else if (parser.isSet(version_name)) {
    line.request = WindowCommandLine::Request::version;
  } else if (!understood) {
    line.request = WindowCommandLine::Request::usage_error;
    line.error = parser.errorText();
  }
  return line;
}

int answer_on_terminal(WindowCommandLine::Request request) {
  QString text;
  if (request == WindowCommandLine::Request::version) {
    text = QCoreApplication::applicationName() + ' ' + QString::fromUtf8(version) + '\n';
  } else {
    QCommandLineParser parser;
    describe(parser);
    text = parser.helpText();
  }
  const QByteArray bytes = text.toLocal8Bit();
  // A full disk or a closed pipe is no success.
  if (std::fwrite(bytes.constData(), 1, bytes.size(), stdout) != static_cast<std::size_t>(bytes.size()) ||
      std::fflush(stdout) != 0) {
    std::fputs("mirevo: cannot write to standard output\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace mirevo
