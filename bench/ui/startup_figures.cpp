// Start-up figures on a real X desktop: the time from a program's start to its
// first mapped (viewable) window, and its peak resident memory (VmHWM) once
// the window is up, for the window program and a bare Qt window beside it.
// Starts its own Xvfb with openbox; runs the two interleaved and prints the
// median of each.
// Usage: startup-figures MIREVO_PROGRAM BARE_PROGRAM [RUNS]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& argv, int out_fd = -1) {
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    if (out_fd >= 0) dup2(out_fd, STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return child;
}

void stop(pid_t process) {
  kill(-process, SIGKILL);
  waitpid(process, nullptr, 0);
}

// Qt names its windows in _NET_WM_NAME (UTF-8).
std::string window_title(Display* display, Window window) {
  static const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  static const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 256, False, utf8_string, &type, &format, &items,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<const char*>(data), items);
  }
  if (data) XFree(data);
  return title;
}

// Whether a viewable window with this title exists anywhere under `window`.
bool viewable_window_titled(Display* display, Window window, const std::string& title) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
      window_title(display, window) == title)
    return true;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i)
    found = viewable_window_titled(display, children[i], title);
  if (children) XFree(children);
  return found;
}

// Windows come and go while the tree is walked; a window gone meanwhile is
// simply not the one looked for.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

long peak_resident_kb(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct Run {
  double ms = 0;
  long vmhwm_kb = 0;
};

// One start in a fresh runtime folder (so no earlier window takes it over),
// measured until its window is viewable; memory is read a second later.
pid_t server = 0, window_manager = 0;

void stop_desktop() {
  stop(window_manager);
  stop(server);
}

Run measure(Display* display, const std::string& program, const std::string& title) {
  char folder[] = "/tmp/startup-figures-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  setenv("XDG_RUNTIME_DIR", folder, 1);
  const auto start = Clock::now();
  const pid_t child = spawn({program});
  Run run;
  while (!viewable_window_titled(display, DefaultRootWindow(display), title)) {
    if (Clock::now() - start > std::chrono::seconds(20)) {
      std::fprintf(stderr, "%s showed no window\n", program.c_str());
      stop(child);
      stop_desktop();
      std::exit(1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  run.vmhwm_kb = peak_resident_kb(child);
  stop(child);
  std::filesystem::remove_all(folder);
  return run;
}

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s MIREVO_PROGRAM BARE_PROGRAM [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return 1;
  server = spawn(
      {"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
  close(pipe_fds[1]);
  char number[16] = {};
  if (read(pipe_fds[0], number, sizeof number - 1) <= 0) return 1;
  const std::string display_name = ":" + std::to_string(std::atoi(number));
  setenv("DISPLAY", display_name.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("WAYLAND_DISPLAY");
  Display* display = XOpenDisplay(display_name.c_str());
  if (!display) return 1;
  XSetErrorHandler(ignore_x_error);
  window_manager = spawn({"openbox"});
  const Atom wm_check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  for (;;) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), wm_check, 0, 1, False, XA_WINDOW, &type, &format,
                       &items, &after, &data);
    if (data) XFree(data);
    if (items > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // One warm-up start each, so both find the fonts and libraries in the page cache.
  measure(display, argv[1], "Mirevo 1.3");
  measure(display, argv[2], "bare window");
  std::vector<Run> mirevo, bare;
  for (int i = 0; i < runs; ++i) {
    mirevo.push_back(measure(display, argv[1], "Mirevo 1.3"));
    bare.push_back(measure(display, argv[2], "bare window"));
  }
  auto times = [](const std::vector<Run>& r) {
    std::vector<double> v;
    for (const Run& x : r) v.push_back(x.ms);
    return v;
  };
  auto peaks = [](const std::vector<Run>& r) {
    std::vector<long> v;
    for (const Run& x : r) v.push_back(x.vmhwm_kb);
    return v;
  };
  for (int i = 0; i < runs; ++i)
    std::printf("run %d: mirevo %.1f ms %ld kB, bare %.1f ms %ld kB\n", i + 1, mirevo[i].ms,
                mirevo[i].vmhwm_kb, bare[i].ms, bare[i].vmhwm_kb);
  const double mirevo_ms = median(times(mirevo)), bare_ms = median(times(bare));
  const long mirevo_kb = median(peaks(mirevo)), bare_kb = median(peaks(bare));
  std::printf("median to first mapped window: mirevo %.1f ms, bare %.1f ms (%.2fx)\n", mirevo_ms, bare_ms,
              mirevo_ms / bare_ms);
  std::printf("median VmHWM: mirevo %.1f MB, bare %.1f MB (%+.1f MB)\n", mirevo_kb / 1024.0, bare_kb / 1024.0,
              (mirevo_kb - bare_kb) / 1024.0);
  XCloseDisplay(display);
  stop_desktop();
  return 0;
}
