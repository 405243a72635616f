#include "ui/window_arguments.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "ui/activation_token.h"
#include "web/program_text.h"
#include "window_logic/start_arguments.h"

namespace mirevo {
namespace {

// Window managers that prevent focus stealing may never activate the window.
constexpr int activation_wait_ms = 500;

// Runs its action once, after the window's activation has been handled or when
// the wait is over, whichever comes first, and then goes away.
class AfterActivation : public QObject {
 public:
  AfterActivation(QWidget& window, std::function<void()> action)
      : QObject(&window), action_(std::move(action)) {
    window.installEventFilter(this);
    QTimer::singleShot(activation_wait_ms, this, [this] { run(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Queued, so the window's own activation handler runs first.
    if (event->type() == QEvent::WindowActivate) QTimer::singleShot(0, this, [this] { run(); });
    return QObject::eventFilter(watched, event);
  }

 private:
  void run() {
    if (!action_) return;
    std::exchange(action_, nullptr)();
    deleteLater();
  }

  std::function<void()> action_;
};

std::vector<Text> program_texts(const QStringList& arguments) {
  std::vector<Text> texts;
  for (const QString& argument : arguments) texts.push_back(to_program_text(argument));
  return texts;
}

}  // namespace

void take_arguments_when_active(QWidget& window, Session& session, const QStringList& arguments) {
  if (arguments.isEmpty()) return;
  auto take = [&session, texts = program_texts(arguments)] { take_start_arguments(session, texts); };
  if (window.isActiveWindow()) {
    QTimer::singleShot(0, &window, take);
  } else {
    new AfterActivation(window, take);
  }
}

std::unique_ptr<InstanceServer> serve_later_starts(QWidget& window, Session& session,
                                                   const QString& socket_path) {
  auto server = std::make_unique<InstanceServer>(
      socket_path, [&window, &session](const QStringList& arguments, const QString& activation_token) {
        bring_to_front(window, activation_token);
        take_arguments_when_active(window, session, arguments);
      });
  if (!server->listen()) return nullptr;
  return server;
}

void bring_to_front(QWidget& window, const QString& activation_token) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  activate_with_token(window, activation_token);
  // Where the desktop refuses to hand over the focus (focus-stealing
  // prevention, Wayland without an activation token), the taskbar marks the
  // window instead; an active window is left as it is.
  QApplication::alert(&window);
}

}  // namespace mirevo
