#include "aria2/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace mirevo {
namespace {

constexpr mode_t private_folder = 0700;
constexpr mode_t private_file = 0600;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool keep_folder_private(const QString& folder) {
  if (!QDir().mkpath(QFileInfo(folder).absolutePath())) return false;
  // Made 0700 at once, never open for a moment; an existing one is repaired.
  if (::mkdir(native(folder).constData(), private_folder) != 0 && errno != EEXIST) return false;
  struct stat made {};
  if (::stat(native(folder).constData(), &made) != 0 || !S_ISDIR(made.st_mode)) return false;
  return (made.st_mode & 07777) == private_folder || ::chmod(native(folder).constData(), private_folder) == 0;
}

}  // namespace

bool keep_file_private(const QString& path) {
  if (!keep_folder_private(QFileInfo(path).absolutePath())) return false;
  ::chmod(native(path).constData(), private_file);  // fails alike when there is no file
  return true;
}

bool make_file_private(const QString& path) {
  if (!keep_folder_private(QFileInfo(path).absolutePath())) return false;
  const int file = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, private_file);
  if (file < 0) return false;
  const bool kept = ::fchmod(file, private_file) == 0;
  ::close(file);
  return kept;
}

}  // namespace mirevo
