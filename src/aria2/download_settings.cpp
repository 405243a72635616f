/*
 * Layers the download preferences: the struct's defaults first, then the INI file, then the
 * environment, each replacing only what it validly gives. Writing stores the settings it is handed
 * and does not look at the environment. The mark for a typed secret is a key of its own, so saving
 * the settings leaves it as it was.
 */
#include "aria2/download_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace mirevo {
namespace {

const QString downloader_key = QStringLiteral("download/downloader");
const QString rpc_key = QStringLiteral("download/aria2_rpc");
const QString notify_key = QStringLiteral("download/notify_when_done");
const QString typed_secret_key = QStringLiteral("download/aria2_secret_typed");

QString environment(const char* name) { return qEnvironmentVariable(name); }

}  // namespace

QString preferences_path() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/mirevo/mirevo.conf");
}

bool environment_names_aria2() { return !environment("MIREVO_ARIA2_RPC").isEmpty(); }

bool environment_secret(QString& secret) {
  // Asks whether the variable is set, not whether it holds text: set but empty yields true and an
  // empty secret. An empty MIREVO_ARIA2_RPC, by contrast, counts as absent. On false, `secret`
  // keeps its old value.
  if (!qEnvironmentVariableIsSet("MIREVO_ARIA2_SECRET")) return false;
  secret = environment("MIREVO_ARIA2_SECRET");
  return true;
}

DownloadSettings read_download_settings(const QString& path) {
  DownloadSettings settings;
  const QSettings file(path, QSettings::IniFormat);
  if (file.value(downloader_key).toString() == QLatin1String("aria2"))
    settings.downloader = Downloader::aria2;
  const QUrl rpc(file.value(rpc_key).toString());
  if (is_rpc_address(rpc)) settings.rpc = rpc;
  settings.notify_when_done = file.value(notify_key, true).toBool();
  if (environment_names_aria2()) {
    // Chosen before the address is checked: a malformed MIREVO_ARIA2_RPC still selects aria2, at
    // the file's address or the default.
    settings.downloader = Downloader::aria2;
    const QUrl named(environment("MIREVO_ARIA2_RPC"));
    if (is_rpc_address(named)) settings.rpc = named;
  }
  return settings;
}

void write_download_settings(const DownloadSettings& settings, const QString& path) {
  QSettings file(path, QSettings::IniFormat);
  file.setValue(downloader_key, settings.downloader == Downloader::aria2 ? QStringLiteral("aria2")
                                                                         : QStringLiteral("desktop"));
  file.setValue(rpc_key, settings.rpc.toString());
  file.setValue(notify_key, settings.notify_when_done);
}

bool secret_typed_by_user(const QString& path) {
  return QSettings(path, QSettings::IniFormat).value(typed_secret_key).toBool();
}

void remember_secret_typed_by_user(bool typed, const QString& path) {
  QSettings file(path, QSettings::IniFormat);
  if (typed) {
    file.setValue(typed_secret_key, true);
  } else {
    // A missing key reads back as false, so removing it is enough.
    file.remove(typed_secret_key);
  }
}

}  // namespace mirevo
