#include "ui/window_preferences.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <optional>

#include "aria2/download_settings.h"
#include "ui/main_window.h"

namespace mirevo {
namespace {

const QString on_top_key = QStringLiteral("window/always_on_top");
const QString monitor_key = QStringLiteral("window/monitor_clipboard");
const QString auto_copy_key = QStringLiteral("window/auto_copy");
const QString x_key = QStringLiteral("window/x");
const QString y_key = QStringLiteral("window/y");

// Only what QSettings itself writes counts; "yes", "1" or "banana" do not.
std::optional<bool> read_tick(const QSettings& settings, const QString& key) {
  const QString value = settings.value(key).toString();
  if (value == QLatin1String("true")) return true;
  if (value == QLatin1String("false")) return false;
  return std::nullopt;
}

std::optional<int> read_coordinate(const QSettings& settings, const QString& key) {
  bool ok = false;
  const int value = settings.value(key).toString().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// The middle of the window's top edge must be on a screen, so that the window
// can be seen and taken by its title bar (a screen may have gone since).
bool reachable(const QPoint& place, const QSize& size) {
  const QPoint grip = place + QPoint(size.width() / 2, 8);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().contains(grip)) return true;
  }
  return false;
}

class WindowPreferences : public QObject {
 public:
  WindowPreferences(MainWindow& window, const QString& path)
      : QObject(&window), window_(window), settings_(path, QSettings::IniFormat) {
    restore();
    place_ = window.pos();
    keep_tick(window.controls().on_top, on_top_key);
    keep_tick(window.controls().monitor, monitor_key);
    keep_tick(window.controls().auto_copy, auto_copy_key);
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Showing the window sends moves that leave it where it was; those are not
    // written. QSettings writes the file once the event loop is idle again.
    if (event->type() == QEvent::Move && window_.isVisible() && window_.pos() != place_) {
      place_ = window_.pos();
      settings_.setValue(x_key, place_.x());
      settings_.setValue(y_key, place_.y());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void restore() {
    const MainWindowControls& controls = window_.controls();
    if (const auto on_top = read_tick(settings_, on_top_key)) {
      controls.on_top->setChecked(*on_top);
      window_.set_always_on_top(*on_top);
    }
    if (const auto monitor = read_tick(settings_, monitor_key)) controls.monitor->setChecked(*monitor);
    if (const auto auto_copy = read_tick(settings_, auto_copy_key))
      controls.auto_copy->setChecked(*auto_copy);
    const auto x = read_coordinate(settings_, x_key);
    const auto y = read_coordinate(settings_, y_key);
    if (x && y && reachable({*x, *y}, window_.frameGeometry().size())) window_.move(*x, *y);
  }

  void keep_tick(QCheckBox* box, const QString& key) {
    connect(box, &QCheckBox::toggled, this, [this, key](bool ticked) { settings_.setValue(key, ticked); });
  }

  MainWindow& window_;
  QSettings settings_;
  QPoint place_;  // the last place seen
};

}  // namespace

QString window_preferences_path() { return preferences_path(); }

void remember_window_preferences(MainWindow& window, const QString& path) {
  new WindowPreferences(window, path);
}

}  // namespace mirevo
