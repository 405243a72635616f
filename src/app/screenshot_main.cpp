// Draws the window in one of its states and saves it as a PNG: idle, a Thunder
// link from the clipboard decoded, a share page's facts, or the login window.
// Run under a real X server (scripts/screenshot uses Xvfb) so fonts and styles
// are the desktop's; the interface speaks the language of the environment.
// Usage: mirevo-screenshot idle|decoded|share|login <output.png>
#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "language/interface_language.h"
#include "share/share_notices.h"
#include "ui/desktop_app.h"
#include "ui/login_window.h"

namespace {

void show_share_facts(mirevo::DesktopApp& desktop) {
  const mirevo::ShareNotices notices = mirevo::share_notices();
  mirevo::QtWindowPort& port = desktop.port();
  port.set_input_text("http://115.com/file/dn8tqk2m");
  port.set_result_text("http://cdn.example.cn/telecom/mirevo-1.3.zip");
  port.show_status({{notices.file_name + "mirevo-1.3.zip", 190},
                    {notices.file_size + "2.41MB", 120},
                    {notices.upload_time + "2026-12-13 09:30", -1}});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const char* states[] = {"idle", "decoded", "share", "login"};
  const bool known = argc == 3 && std::any_of(std::begin(states), std::end(states), [&](const char* state) {
                       return std::strcmp(state, argv[1]) == 0;
                     });
  if (!known) {
    std::fprintf(stderr, "usage: %s idle|decoded|share|login <output.png>\n", argv[0]);
    return 2;
  }
  mirevo::use_interface_language(mirevo::interface_language_from_environment());
  const std::string state = argv[1];
  const QString output = QString::fromLocal8Bit(argv[2]);
  QGuiApplication::clipboard()->setText(
      state == "decoded"
          ? "Thunder://QUFodHRwOi8vZG93bmxvYWQuZXhhbXBsZS5jb20vdG9vbHMvbWlyZXZvLTEuMy56aXBaWg=="
          : "");
  mirevo::DesktopApp desktop;
  desktop.show();
  if (state == "share") show_share_facts(desktop);
  if (state == "login") desktop.port().open_login_window([](const auto&) {});
  int status = 1;
  QTimer::singleShot(800, [&] {
    QWidget* shown = &desktop.window();
    if (state == "login") shown = desktop.window().findChild<mirevo::LoginWindow*>();
    status = shown != nullptr && shown->grab().save(output, "PNG") ? 0 : 1;
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
