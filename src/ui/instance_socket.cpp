#include "ui/instance_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

namespace mirevo {

QString instance_socket_path() {
  const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime_dir.isEmpty() && QFileInfo(runtime_dir).isDir()) {
    return QDir(runtime_dir).filePath(QStringLiteral("mirevo.socket"));
  }
  return QDir(QDir::tempPath()).filePath(QStringLiteral("mirevo-%1.socket").arg(geteuid()));
}

bool socket_file_is_ours(const QString& path) {
  struct stat info {};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISSOCK(info.st_mode) && info.st_uid == geteuid();
}

bool peer_is_same_user(qintptr socket_descriptor) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(static_cast<int>(socket_descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
    return false;
  }
  return peer.uid == geteuid();
}

}  // namespace mirevo
