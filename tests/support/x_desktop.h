#pragma once
// A real X desktop started by the test: Xvfb on a display of its own choosing,
// openbox (without a window manager nothing gives focus or activation), and a
// private home whose runtime, config, data and cache folders keep the
// single-instance socket, settings and desktop handlers away from the user's.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/desktop_processes.h"

namespace mirevo::testing {

// Folders of a user who has never run the program.
class PrivateHome {
 public:
  PrivateHome() {
    for (const char* sub : {"runtime", "config", "data", "cache"}) QDir(dir_.path()).mkpath(sub);
    QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString path(const QString& sub = {}) const { return sub.isEmpty() ? dir_.path() : dir_.filePath(sub); }
  void add_to(QProcessEnvironment& environment) const {
    environment.insert("HOME", path());
    environment.insert("XDG_RUNTIME_DIR", path("runtime"));
    environment.insert("XDG_CONFIG_HOME", path("config"));
    environment.insert("XDG_DATA_HOME", path("data"));
    environment.insert("XDG_CACHE_HOME", path("cache"));
  }

 private:
  QTemporaryDir dir_;
};

class XDesktop : public DesktopProcesses {
 public:
  static bool tools_present() {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xclip", "xprop"})
      if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
    return true;
  }

  explicit XDesktop(const PrivateHome& home) : DesktopProcesses(QProcessEnvironment::systemEnvironment()) {
    home.add_to(environment_);
    environment_.remove("WAYLAND_DISPLAY");
    environment_.insert("QT_QPA_PLATFORM", "xcb");
    // Now and then a desktop started beside other tests' desktops never
    // comes up; a second one on a fresh display does.
    for (int attempt = 0; attempt < 2 && !ready_; ++attempt) start_desktop();
  }
  ~XDesktop() {
    stop_started();
    stop_desktop();
  }

  bool ready() const { return ready_; }
  // Why the last start failed, with what the server and the window manager said.
  const QString& trouble() const { return trouble_; }
  const QString& display() const { return display_; }

  // The first visible window whose title matches, once there is one; 0 otherwise.
  unsigned long find_window(const QString& title_pattern, int timeout_ms = 10000) const {
    unsigned long window = 0;
    poll_until(
        [&] {
          const Outcome found = run("xdotool", {"search", "--onlyvisible", "--name", title_pattern});
          window = found.ok ? found.out.split('\n').first().toULong() : 0;
          return window != 0;
        },
        timeout_ms);
    return window;
  }

  // Activates a window as a person switching to it would, and waits until it is active.
  bool activate(unsigned long window) const {
    return run("xdotool", {"windowactivate", "--sync", QString::number(window)}).ok;
  }

  // The clipboard is served by an xclip of ours until someone else takes it.
  bool copy(const QString& text) {
    QProcess& holder =
        start("xclip", {"-verbose", "-selection", "clipboard", "-i"}, {}, QProcess::SeparateChannels);
    holder_ = &holder;
    holder_said_.clear();
    holder.write(text.toUtf8());
    while (holder.bytesToWrite() > 0 && holder.waitForBytesWritten(5000)) {
    }
    holder.closeWriteChannel();
    return poll_until([&] { return clipboard() == text; }, 5000);
  }
  QString clipboard() const { return run("xclip", {"-o", "-selection", "clipboard"}, 3000).out; }
  // How many requests for the text of copy() its xclip has answered: each
  // reading of the clipboard, the program's or the test's, makes a few.
  int clipboard_requests() {
    if (holder_ == nullptr) return 0;
    holder_->waitForReadyRead(0);
    holder_said_ += holder_->readAllStandardOutput() + holder_->readAllStandardError();
    return static_cast<int>(holder_said_.count("Waiting for selection request number"));
  }
  // Runs `action` and waits until a program has read the clipboard after it.
  template <typename Action>
  bool clipboard_read_after(Action action) {
    const int before = clipboard_requests();
    return action() && poll_until([&] { return clipboard_requests() > before; });
  }

 private:
  void start_desktop() {
    stop_desktop();
    // Xvfb picks a free display itself and writes its number to standard output.
    launch(server_, environment_, "Xvfb",
           {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!server_.waitForReadyRead(desktop_start_wait_ms)) {
      trouble_ = "Xvfb named no display: " + QString::fromUtf8(server_.readAllStandardError());
      return;
    }
    display_ = ":" + QString::fromLatin1(server_.readLine().trimmed());
    environment_.insert("DISPLAY", display_);
    launch(window_manager_, environment_, "openbox", {});
    // Answers only once a window manager looks after the screen.
    ready_ = poll_until([this] { return run("xdotool", {"get_num_desktops"}).ok; }, desktop_start_wait_ms);
    if (!ready_)
      trouble_ = "no window manager on " + display_ + ": " +
                 QString::fromUtf8(window_manager_.readAllStandardError()) +
                 " Xvfb: " + QString::fromUtf8(server_.readAllStandardError());
  }
  void stop_desktop() {
    stop(window_manager_);
    stop(server_);
  }

  QProcess server_;
  QProcess window_manager_;
  QString display_;
  bool ready_ = false;
  QString trouble_;
  QProcess* holder_ = nullptr;  // the xclip of the last copy()
  QByteArray holder_said_;
};

}  // namespace mirevo::testing
