#include "ui/instance_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "core/private_folder.h"

namespace mirevo {
namespace {

// ":0.1" and ":0" are the same X server; the screen number does not matter.
QString without_screen_number(const QString& x_display) {
  const qsizetype colon = x_display.lastIndexOf(':');
  const qsizetype dot = x_display.indexOf('.', colon + 1);
  return colon >= 0 && dot > colon ? x_display.left(dot) : x_display;
}

// Letters, digits, '-', '.', '_' and '~' stay; everything else (':' and '/'
// among them) becomes %XX, so two displays never share a name.
QString file_name_safe(const QString& display) {
  return QString::fromLatin1(QUrl::toPercentEncoding(display));
}

// Without a runtime folder, sockets go into a folder of this user's own in
// the temporary folder, whose owner is checked: anyone can create a name
// there first, so a name that another user took gives way to a folder in the
// user's home, which nobody else can take.
QString fallback_socket_folder() {
  QString in_temp = QDir(QDir::tempPath()).filePath(QStringLiteral("mirevo-%1").arg(geteuid()));
  if (make_private_folder(QFile::encodeName(in_temp).toStdString())) return in_temp;
  QString in_home = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                        .filePath(QStringLiteral("mirevo"));
  make_private_folder(QFile::encodeName(in_home).toStdString());
  return in_home;
}

QString socket_folder_and_prefix() {
  const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime_dir.isEmpty() && QFileInfo(runtime_dir).isDir()) {
    return QDir(runtime_dir).filePath(QStringLiteral("mirevo-"));
  }
  return QDir(fallback_socket_folder()).filePath(QStringLiteral("mirevo-"));
}

}  // namespace

QString display_identity(const QString& platform, const QString& x_display, const QString& wayland_display) {
  if (platform == QLatin1String("xcb")) return "x:" + without_screen_number(x_display);
  if (is_wayland_platform(platform)) {
    return "wayland:" + (wayland_display.isEmpty() ? QStringLiteral("wayland-0") : wayland_display);
  }
  return platform;
}

QString instance_socket_path(const QString& display) {
  const QString folder_and_prefix = socket_folder_and_prefix();
  QString path = folder_and_prefix + file_name_safe(display) + QStringLiteral(".socket");
  constexpr qsizetype socket_address_room = sizeof(sockaddr_un::sun_path) - 1;
  if (QFile::encodeName(path).size() <= socket_address_room) return path;
  const QByteArray digest = QCryptographicHash::hash(display.toUtf8(), QCryptographicHash::Sha256).toHex();
  return folder_and_prefix + QString::fromLatin1(digest.left(32)) + QStringLiteral(".socket");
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
