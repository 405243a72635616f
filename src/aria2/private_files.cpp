/*
 * Narrows a file and its folder to their owner, the folder first; if that fails, the file is left
 * untouched.
 */
#include "aria2/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "core/private_folder.h"

namespace mirevo {
namespace {

constexpr mode_t private_file = 0600;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool keep_folder_private(const QString& folder) {
  return make_private_folder(native(QFileInfo(folder).absoluteFilePath()).toStdString());
}

}  // namespace

bool keep_file_private(const QString& path) {
  if (!keep_folder_private(QFileInfo(path).absolutePath())) return false;
  ::chmod(native(path).constData(), private_file);  // fails alike when there is no file
  // Speaks for the folder alone.
  return true;
}

bool make_file_private(const QString& path) {
  if (!keep_folder_private(QFileInfo(path).absolutePath())) return false;
  // Without O_TRUNC, existing contents survive.
  const int file = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, private_file);
  if (file < 0) return false;
  // The mode given to open() counts only for a file it creates; this also narrows an existing 0644
  // file.
  const bool kept = ::fchmod(file, private_file) == 0;
  ::close(file);
  return kept;
}

}  // namespace mirevo
