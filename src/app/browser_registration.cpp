/*
 * Writes and removes the native-messaging manifests that let browsers start the host program. Both
 * commands take their list of places from browsers_of_this_user, which settles the home and
 * configuration folders and lets browsers_found keep the browsers whose folder exists. Registering
 * first needs the host program's path, then fills the manifest template of each browser's kind and
 * saves it. One failed browser does not stop the rest: it only turns the exit status to 1.
 */
#include "app/browser_registration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>

#include "app/host_caller.h"

namespace mirevo {
namespace {

constexpr char host_program[] = "mirevo-browser-host";

struct KnownBrowser {
  const char* name;
  bool under_config_home;  // else under the home folder itself
  const char* config_folder;
  const char* hosts_folder;  // inside config_folder
  ManifestKind kind;
};

constexpr KnownBrowser known_browsers[] = {
    {"Chromium", true, "chromium", "NativeMessagingHosts", ManifestKind::chromium},
    {"Google Chrome", true, "google-chrome", "NativeMessagingHosts", ManifestKind::chromium},
    {"Brave", true, "BraveSoftware/Brave-Browser", "NativeMessagingHosts", ManifestKind::chromium},
    {"Vivaldi", true, "vivaldi", "NativeMessagingHosts", ManifestKind::chromium},
    {"Microsoft Edge", true, "microsoft-edge", "NativeMessagingHosts", ManifestKind::chromium},
    {"Firefox", false, ".mozilla", "native-messaging-hosts", ManifestKind::firefox},
    {"LibreWolf", false, ".librewolf", "native-messaging-hosts", ManifestKind::firefox},
    {"Waterfox", false, ".waterfox", "native-messaging-hosts", ManifestKind::firefox},
};

QString manifest_file_name() { return QString::fromLatin1(browser::host_name) + QStringLiteral(".json"); }

void say(const QString& text) { std::fputs(text.toLocal8Bit().constData(), stdout); }
void complain(const QString& text) { std::fputs(text.toLocal8Bit().constData(), stderr); }

// Creates the missing folders, then saves the manifest; on failure `error` holds the text to show.
bool write_manifest(const QString& path, const QByteArray& manifest, QString& error) {
  if (!QDir().mkpath(QFileInfo(path).path())) {
    error = QCoreApplication::translate("CommandLine", "无法创建文件夹");
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed or
  // short write leaves an earlier manifest as it was.
  QSaveFile file(path);
  const bool written =
      file.open(QIODevice::WriteOnly) && file.write(manifest) == manifest.size() && file.commit();
  if (!written) error = file.errorString();
  return written;
}

}  // namespace

// Only "path" is set here; the other fields come unchanged from the built-in template for that
// kind of browser.
QByteArray host_manifest(const QString& host_path, ManifestKind kind) {
  // data/browser's manifests, which the package installs for all users too.
  QFile file(kind == ManifestKind::chromium ? QStringLiteral(":/mirevo/browser/mirevo_host.chromium.json.in")
                                            : QStringLiteral(":/mirevo/browser/mirevo_host.firefox.json.in"));
  file.open(QIODevice::ReadOnly);
  QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
  manifest.insert(QStringLiteral("path"), host_path);
  return QJsonDocument(manifest).toJson();
}

std::vector<BrowserPlace> browsers_found(const QString& home, const QString& config_home) {
  std::vector<BrowserPlace> found;
  for (const KnownBrowser& known : known_browsers) {
    const QDir config(
        QDir(known.under_config_home ? config_home : home).filePath(QLatin1String(known.config_folder)));
    // Only the configuration folder must exist; write_manifest creates the hosts folder when
    // needed. With config_home /home/u/.config, Chromium counts as found if
    // /home/u/.config/chromium is there, and its manifest goes into NativeMessagingHosts below
    // that.
    if (!config.exists()) continue;
    found.push_back({QString::fromLatin1(known.name),
                     QDir(config.filePath(QLatin1String(known.hosts_folder))).filePath(manifest_file_name()),
                     known.kind});
  }
  return found;
}

QString installed_host_path() {
  const QDir here(QCoreApplication::applicationDirPath());
  // The program's own folder is tried first, so a build tree uses the host built with it even when
  // another is installed.
  for (const QString& candidate : {here.filePath(host_program),
                                   here.filePath(QStringLiteral(MIREVO_HOST_FROM_BIN "/") + host_program)}) {
    const QFileInfo host(candidate);
    if (host.isExecutable()) return QDir::cleanPath(host.absoluteFilePath());
  }
  return {};
}

namespace {

std::vector<BrowserPlace> browsers_of_this_user() {
  const QString home = QDir::homePath();
  QString config_home = qEnvironmentVariable("XDG_CONFIG_HOME");
  // The XDG base directory rules have a relative XDG_CONFIG_HOME ignored, so it is treated like an
  // unset one and .config in the home folder is used.
  if (config_home.isEmpty() || QDir::isRelativePath(config_home))
    config_home = QDir(home).filePath(".config");
  return browsers_found(home, config_home);
}

}  // namespace

int register_browsers() {
  const QString host = installed_host_path();
  if (host.isEmpty()) {
    complain(QCoreApplication::translate("CommandLine", "mirevo：找不到浏览器扩展的宿主程序 %1\n")
                 .arg(QString::fromLatin1(host_program)));
    return 1;
  }
  const std::vector<BrowserPlace> places = browsers_of_this_user();
  if (places.empty()) {
    say(QCoreApplication::translate("CommandLine",
                                    "没有找到 Chromium、Chrome、Brave、Vivaldi、Edge、Firefox、LibreWolf 或 "
                                    "Waterfox 的配置文件夹：请先运行一次浏览器。\n"));
    // Having no browser to register is not a failure, so the status stays 0.
    return 0;
  }
  int status = 0;
  for (const BrowserPlace& place : places) {
    QString error;
    if (write_manifest(place.manifest_path, host_manifest(host, place.kind), error)) {
      // Both values go into one arg() call, so a "%1" or "%2" inside a path is not taken for a
      // placeholder.
      say(QCoreApplication::translate("CommandLine", "已为 %1 登记浏览器扩展的宿主程序：%2\n")
              .arg(place.browser, place.manifest_path));
    } else {
      complain(QCoreApplication::translate("CommandLine", "mirevo：无法为 %1 写入 %2：%3\n")
                   .arg(place.browser, place.manifest_path, error));
      status = 1;
    }
  }
  return status;
}

int unregister_browsers() {
  int status = 0;
  bool any = false;
  for (const BrowserPlace& place : browsers_of_this_user()) {
    // A browser that was never registered is skipped silently, so running the command twice
    // succeeds both times.
    if (!QFileInfo::exists(place.manifest_path)) continue;
    any = true;
    if (QFile::remove(place.manifest_path)) {
      say(QCoreApplication::translate("CommandLine", "已为 %1 取消登记：%2\n")
              .arg(place.browser, place.manifest_path));
    } else {
      complain(QCoreApplication::translate("CommandLine", "mirevo：无法删除 %1\n").arg(place.manifest_path));
      status = 1;
    }
  }
  if (!any) say(QCoreApplication::translate("CommandLine", "没有浏览器登记过浏览器扩展的宿主程序。\n"));
  return status;
}

}  // namespace mirevo
