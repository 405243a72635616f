#pragma once
// What another user of the machine could have read while files were written:
// a thread of its own watches a folder and each folder in it or made in it
// (inotify)
// and, at each event, looks at once at the file's mode and its folder's.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mirevo::testing {

struct ModeSighting {
  std::filesystem::path path;
  mode_t mode = 0;         // the file's permission bits
  mode_t folder_mode = 0;  // its folder's
  bool written = false;    // seen at a creation, a write or a rename onto it, not a mere opening

  // Another user could have entered the folder and read the file.
  bool readable_by_others() const { return (folder_mode & 0011) != 0 && (mode & 0044) != 0; }
};

class ModeWatch {
 public:
  explicit ModeWatch(const std::filesystem::path& root) {
    add(root, false);
    thread_ = std::thread([this] { run(); });
  }
  ~ModeWatch() {
    const std::uint64_t one = 1;
    (void)!::write(stop_, &one, sizeof one);
    thread_.join();
    ::close(inotify_);
    ::close(stop_);
  }
  ModeWatch(const ModeWatch&) = delete;
  ModeWatch& operator=(const ModeWatch&) = delete;

  std::vector<ModeSighting> sightings() const {
    const std::lock_guard lock(mutex_);
    return sightings_;
  }

 private:
  static constexpr std::uint32_t events =
      IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_MOVED_TO | IN_CLOSE_WRITE | IN_OPEN;

  // A folder made while watching may have been filled before its watch was
  // added: what it holds by then counts as made since (`made_since`).
  void add(const std::filesystem::path& folder, bool made_since) {
    const int watch = ::inotify_add_watch(inotify_, folder.c_str(), events);
    if (watch < 0) return;
    folders_[watch] = folder;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.is_directory(error)) {
        add(entry.path(), made_since);
      } else if (made_since) {
        look(entry.path(), IN_CREATE);
      }
    }
  }

  void look(const std::filesystem::path& path, std::uint32_t mask) {
    struct stat file {};
    struct stat folder {};
    if (::lstat(path.c_str(), &file) != 0 || ::stat(path.parent_path().c_str(), &folder) != 0) return;
    // A folder's mode counts with its files; a new one is watched too.
    if (S_ISDIR(file.st_mode)) {
      if ((mask & (IN_CREATE | IN_MOVED_TO)) != 0) add(path, true);
      return;
    }
    const std::lock_guard lock(mutex_);
    const bool written = (mask & (IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO)) != 0;
    sightings_.push_back({path, file.st_mode & 07777, folder.st_mode & 07777, written});
  }

  void run() {
    alignas(inotify_event) char buffer[16384];
    pollfd waiting[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
    while (::poll(waiting, 2, -1) > 0 && (waiting[1].revents & POLLIN) == 0) {
      const ssize_t got = ::read(inotify_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::filesystem::path folder = folders_[event->wd];
        look(event->len > 0 ? folder / event->name : folder, event->mask);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  int inotify_ = ::inotify_init1(IN_CLOEXEC);
  int stop_ = ::eventfd(0, EFD_CLOEXEC);
  std::map<int, std::filesystem::path> folders_;  // used by the thread alone once it runs
  mutable std::mutex mutex_;
  std::vector<ModeSighting> sightings_;
  std::thread thread_;
};

}  // namespace mirevo::testing
