#include "share/cookie_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "web/response_cookies.h"

namespace mirevo {
namespace fs = std::filesystem;
namespace {

fs::path home_folder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

fs::path cache_folder() {
  // A relative XDG_CACHE_HOME is to be ignored, says the base-directory rules.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
    return cache;
  }
  const fs::path home = home_folder();
  return home.empty() ? fs::path() : home / ".cache";
}

bool make_private_folder(const fs::path& folder) {
  std::error_code ignored;
  fs::create_directories(folder.parent_path(), ignored);
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

fs::path default_cookie_file_path() {
  const fs::path cache = cache_folder();
  return cache.empty() ? fs::path() : cache / "mirevo" / "Cookie.ini";
}

Text read_cookie_file(const fs::path& path) {
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // One byte past the cap tells an over-long file from one that just fits.
  std::string bytes(largest_cookie_file + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > largest_cookie_file) return {};
  Text text = bytes_to_text(bytes);
  if (has_control_character(text)) return {};
  return text;
}

bool write_cookie_file(const fs::path& path, std::string_view cookie_text) {
  if (path.empty() || !make_private_folder(path.parent_path())) return false;
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());  // mode 0600
  if (fd == -1) return false;
  const bool written = write_all(fd, cookie_text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace mirevo
