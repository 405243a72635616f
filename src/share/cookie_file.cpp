#include "share/cookie_file.h"

#include <pwd.h>
#include <unistd.h>

#include <QSaveFile>
#include <cstdlib>
#include <fstream>

#include "core/private_folder.h"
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

// Not QStandardPaths: Qt 6.4 takes a relative XDG_CACHE_HOME, which the
// base-directory rules say to ignore.
fs::path cache_folder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
    return cache;
  }
  const fs::path home = home_folder();
  return home.empty() ? fs::path() : home / ".cache";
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
  QSaveFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The user's alone, whatever mode an older file had.
  const bool private_file = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const auto size = static_cast<qint64>(cookie_text.size());
  if (!private_file || file.write(cookie_text.data(), size) != size) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace mirevo
