// Puts a text on the X11 clipboard and serves it until another program takes
// the clipboard over ("hold"), or prints the clipboard's text ("get").
// Usage: clipboard-tool hold <text> | clipboard-tool get
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (argc == 2 && std::strcmp(argv[1], "get") == 0) {
    std::fputs(clipboard->text(QClipboard::Clipboard).toUtf8().constData(), stdout);
    return 0;
  }
  if (argc != 3 || std::strcmp(argv[1], "hold") != 0) {
    std::fprintf(stderr, "usage: %s hold <text> | get\n", argv[0]);
    return 2;
  }
  clipboard->setText(QString::fromUtf8(argv[2]), QClipboard::Clipboard);
  QObject::connect(clipboard, &QClipboard::dataChanged, [clipboard] {
    if (!clipboard->ownsClipboard()) QGuiApplication::quit();
  });
  QTimer::singleShot(30000, [] { QGuiApplication::exit(1); });
  std::puts("ready");
  std::fflush(stdout);
  return QGuiApplication::exec();
}
