// The yardstick for start-up figures: the smallest Qt Widgets window of the
// main window's size that shows a line of Chinese text (so a CJK font is
// loaded as well).
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare window"));
  window.setFixedSize(491, 316);
  auto* line = new QLabel(QString::fromUtf8("迅雷、快车、旋风专用链转换"), &window);
  line->move(20, 20);
  window.show();
  return QApplication::exec();
}
