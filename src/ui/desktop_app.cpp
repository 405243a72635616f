#include "ui/desktop_app.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTimer>
#include <utility>

#include "ui/desktop_opener.h"
#include "ui/download_progress.h"
#include "ui/main_window_handlers.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

constexpr int catch_up_after_ms = 2000;

void centre_on_screen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

// The creation handler: 100 pixels up and 60 left of the centred position,
// then the recognised prefixes. Nothing pulls the window back onto a small screen.
void on_created(QWidget& window, WindowState& state, std::string_view web_root) {
  window.move(window.pos() - QPoint(60, 100));
  state.scheme_prefixes = recognised_prefixes(web_root);
}

}  // namespace

DesktopApp::DesktopApp(const ServiceEndpoints& service, const QDBusConnection& bus)
    : port_(window_),
      session_{state_, port_, {}, &history_},
      history_([this](const QString& trouble) {
        port_.show_notice(to_program_text(
            QCoreApplication::translate("Notices", " 提示：历史记录用不了，这次不记（%1）。").arg(trouble)));
      }),
      notifier_(bus, [this] { return downloads_->settings().notify_when_done; }),
      downloads_(std::make_unique<Aria2Engine>(
          remembering_ends(progress_in_window(port_, *window_.controls().status_bar, notifier_), history_))) {
  centre_on_screen(window_);
  on_created(window_, state_, service.web_root);
  wire_main_window(
      window_, session_,
      [this](const Text& address, OpenOutcome outcome) {
        open_with_desktop(address, std::move(outcome), openers_);
      },
      *downloads_, history_);
}

void DesktopApp::show() {
  window_.show();
  // Without a window manager nobody gives the new window the focus.
  window_.activateWindow();
  // Once the window is up: the downloads that ended while none was open.
  QTimer::singleShot(catch_up_after_ms, &window_, [this] { history_.catch_up(*downloads_); });
}

}  // namespace mirevo
