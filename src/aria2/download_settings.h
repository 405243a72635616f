#pragma once
// Which program "立即下载" hands addresses to, how to reach aria2, and whether
// the desktop is told when a download ends. Kept in the preferences file
// (mirevo.conf) beside the window's ticks; the secret is kept apart
// (secret_store.h). MIREVO_ARIA2_RPC and MIREVO_ARIA2_SECRET, when
// set, take precedence, and a non-empty MIREVO_ARIA2_RPC chooses aria2.
#include <QString>

#include "aria2/aria2_endpoint.h"

namespace mirevo {

enum class Downloader { desktop, aria2 };

struct DownloadSettings {
  Downloader downloader = Downloader::desktop;
  QUrl rpc{QString::fromLatin1(default_aria2_rpc)};
  bool notify_when_done = true;  // a desktop notification when a download ends
};

// $XDG_CONFIG_HOME/mirevo/mirevo.conf, else ~/.config/mirevo/mirevo.conf.
QString preferences_path();

// What the file says, with the environment over it. A value that makes no
// sense (an address that is not http or https) leaves the default.
DownloadSettings read_download_settings(const QString& path = preferences_path());
void write_download_settings(const DownloadSettings& settings, const QString& path = preferences_path());

// Whether the kept secret is one the user typed in the settings (kept as
// given) rather than one Mirevo made for its private aria2 (renewed at each
// start of that aria2). A secret an older version kept is Mirevo's.
bool secret_typed_by_user(const QString& path = preferences_path());
void remember_secret_typed_by_user(bool typed, const QString& path = preferences_path());

// Whether the environment names the address (the settings dialog then says
// that its own choice is overruled).
bool environment_names_aria2();
// The secret the environment gives, when it gives one.
bool environment_secret(QString& secret);

}  // namespace mirevo
