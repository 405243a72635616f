// Remembered preferences through the real window (offscreen), with the user's
// configuration folder (XDG_CONFIG_HOME) in a folder of the test's own.
#include "ui/window_preferences.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>
#include <memory>

#include "support/wait_until.h"
#include "ui/desktop_app.h"

namespace mirevo {
namespace {

using testing::wait_until;

// The three check boxes of the window, read or wanted together. The defaulted comparison lets one
// EXPECT_EQ cover all of them.
struct Ticks {
  bool on_top;
  bool monitor;
  bool auto_copy;
  bool operator==(const Ticks&) const = default;
};

// In field order: not on top, monitoring on, automatic copy on. Tests expect these ticks whenever
// no usable preference is stored.
const Ticks start_ticks{false, true, true};

// One run of the window program's window, as main() makes it.
class WindowRun {
 public:
  // The preferences are attached before show(), and tests read ticks and place as soon as this
  // returns. The result of the wait is ignored, so a window that never becomes active does not
  // fail here.
  WindowRun() {
    remember_window_preferences(desktop_.window());
    desktop_.show();
    wait_until([this] { return desktop_.window().isActiveWindow(); });
  }

  MainWindow& window() { return desktop_.window(); }
  const MainWindowControls& controls() { return desktop_.window().controls(); }
  Ticks ticks() {
    return {controls().on_top->isChecked(), controls().monitor->isChecked(),
            controls().auto_copy->isChecked()};
  }
  // Clicks each box whose tick differs, as the user would.
  void tick(const Ticks& wanted) {
    // click() flips a box, so one that already stands right must be left alone. From the start
    // ticks, asking for {true, false, true} clicks on_top and monitor only.
    if (controls().on_top->isChecked() != wanted.on_top) controls().on_top->click();
    if (controls().monitor->isChecked() != wanted.monitor) controls().monitor->click();
    if (controls().auto_copy->isChecked() != wanted.auto_copy) controls().auto_copy->click();
  }
  // windowHandle() is null until the native window exists, so this relies on the show() in the
  // constructor.
  bool stays_on_top() { return desktop_.window().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint); }

 private:
  DesktopApp desktop_;
};

// Where a window that was never moved stands: centred, 60 left and 100 up.
QPoint start_place(MainWindow& window) {
  const QRect area = window.screen()->availableGeometry();
  // On an area of 800 by 800 at 0,0 the centre is 399,399. A window of 400 by 300 then stands at
  // 139,149.
  return area.center() - QPoint(window.width() / 2, window.height() / 2) - QPoint(60, 100);
}

class WindowPreferencesTest : public ::testing::Test {
 protected:
  // The order of these members matters: settings_path is built from config, and the old variable
  // is saved before the constructor body overwrites it.
  QTemporaryDir config;
  QByteArray saved_config_home = qgetenv("XDG_CONFIG_HOME");
  QString settings_path = config.filePath("mirevo/mirevo.conf");

  WindowPreferencesTest() { qputenv("XDG_CONFIG_HOME", config.path().toUtf8()); }
  ~WindowPreferencesTest() override {
    // A null array means the variable was not set at all, while one set to nothing comes back
    // empty but not null. Only the first case is unset again.
    if (saved_config_home.isNull()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", saved_config_home);
    }
  }

  // What the file on disk holds under [window], line by line (QSettings would
  // share the window's cache of values not yet written).
  bool file_has(const QString& line) {
    // Opened anew on each call, and a missing file counts as no match, so this can be polled.
    // Whole lines are compared: "x=4" does not match "x=40".
    QFile file(settings_path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(file.readAll()).split('\n').contains(line);
  }
};

TEST_F(WindowPreferencesTest, TheFileIsInTheUsersConfigurationFolder) {
  EXPECT_EQ(window_preferences_path(), settings_path);
}

TEST_F(WindowPreferencesTest, AFirstStartIsTodaysStartAndStoresNothing) {
  WindowRun run;
  EXPECT_EQ(run.ticks(), start_ticks);
  EXPECT_EQ(run.window().pos(), start_place(run.window()));
  EXPECT_FALSE(run.stays_on_top());
  // Lets work queued during the start run first, so that a write posted there would be noticed.
  QCoreApplication::processEvents();
  EXPECT_FALSE(QFile::exists(settings_path));
}

TEST_F(WindowPreferencesTest, TicksAndPlaceComeBackInTheNextRun) {
  // Two rounds with opposite values, so that neither the start state nor a
  // value left by the round before can pass for a remembered one.
  const struct {
    Ticks ticks;
    QPoint place;
  } rounds[] = {{{true, false, false}, {40, 30}}, {{false, true, false}, {120, 90}}};
  for (const auto& round : rounds) {
    {
      // The inner scope destroys this window before the next one is made, as two runs one after
      // the other.
      WindowRun run;
      run.tick(round.ticks);
      run.window().move(round.place);
      run.controls().input->setPlainText("thunder://typed");
      run.controls().result->setPlainText("http://example.com/secret.zip");
      // Written while the window is still open, not only when it closes.
      EXPECT_TRUE(wait_until([&] { return file_has(QString("x=%1").arg(round.place.x())); }));
      // Not polled: once x is on disk, y and the ticks must be there too.
      EXPECT_TRUE(file_has(QString("y=%1").arg(round.place.y())));
      EXPECT_TRUE(file_has("auto_copy=false"));
    }
    WindowRun next;
    EXPECT_EQ(next.ticks(), round.ticks);
    EXPECT_EQ(next.window().pos(), round.place);
    EXPECT_EQ(next.stays_on_top(), round.ticks.on_top);
  }
  const QStringList keys = QSettings(settings_path, QSettings::IniFormat).allKeys();
  // An exact set, so a sixth key fails the test. This shows that the typed link and the result
  // text are not stored.
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
            (QSet<QString>{"window/always_on_top", "window/monitor_clipboard", "window/auto_copy", "window/x",
                           "window/y"}));
}

TEST_F(WindowPreferencesTest, MovingBackToTheStartPlaceIsRemembered) {
  {
    WindowRun run;
    const QPoint start = run.window().pos();
    run.window().move(start + QPoint(30, 20));
    // Storing only places that differ from the start place would leave the shifted one in the
    // file, and the next run would open there.
    run.window().move(start);
    ASSERT_TRUE(wait_until([&] { return file_has(QString("x=%1").arg(start.x())); }));
  }
  WindowRun next;
  EXPECT_EQ(next.window().pos(), start_place(next.window()));
}

// A failed ASSERT leaves only this function, and the calling test goes on. The file is flushed and
// closed when it goes out of scope.
void write_file(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

struct DamagedCase {
  const char* name;
  std::function<void(const QString& config_home, const QString& settings_path)> damage;
  bool change_is_kept;  // the file can be written again after the damage
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedPreferencesTest : public WindowPreferencesTest,
                               public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPreferencesTest, TheWindowStartsAsTodayAndKeepsWorking) {
  GetParam().damage(config.path(), settings_path);
  {
    WindowRun run;
    EXPECT_EQ(run.ticks(), start_ticks);
    EXPECT_EQ(run.window().pos(), start_place(run.window()));
    run.tick({true, false, true});
    EXPECT_TRUE(run.stays_on_top());
    // A fixed number of passes rather than a wait for the file, because in some cases the change
    // can never be written.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  WindowRun next;
  const Ticks expected = GetParam().change_is_kept ? Ticks{true, false, true} : start_ticks;
  EXPECT_EQ(next.ticks(), expected);
}

// Each case must start like a first run, so half a place or one off the screen is dropped whole.
// In the last two cases a folder or a file blocks the path, so nothing can be saved.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreferencesTest,
    ::testing::Values(
        DamagedCase{"binary_garbage",
                    [](const QString&, const QString& path) {
                      // The length is given because the data begins with a zero byte, which would
                      // otherwise end it at once.
                      write_file(path, QByteArray("\x00\xff\xfe[window\x01=\n\x80\x81==\n[[", 20));
                    },
                    true},
        DamagedCase{
            "cut_short",
            [](const QString&, const QString& path) { write_file(path, "[window]\nalways_on_top=tr"); },
            true},
        DamagedCase{"values_that_make_no_sense",
                    [](const QString&, const QString& path) {
                      // The start ticks are still expected, so "yes" must not turn on_top on, nor
                      // "0" turn monitoring off.
                      write_file(path,
                                 "[window]\nalways_on_top=yes\nmonitor_clipboard=0\nauto_copy=banana\n"
                                 "x=left\ny=\n");
                    },
                    true},
        DamagedCase{"half_a_place",
                    [](const QString&, const QString& path) { write_file(path, "[window]\nx=40\n"); }, true},
        DamagedCase{
            "a_place_on_no_screen",
            [](const QString&, const QString& path) { write_file(path, "[window]\nx=-40000\ny=90000\n"); },
            true},
        DamagedCase{"the_file_is_a_folder", [](const QString&, const QString& path) { QDir().mkpath(path); },
                    false},
        DamagedCase{"the_folder_is_a_file",
                    [](const QString& home, const QString&) { write_file(home + "/mirevo", "not a folder"); },
                    false}),
    [](const ::testing::TestParamInfo<DamagedCase>& test) { return test.param.name; });

}  // namespace
}  // namespace mirevo
