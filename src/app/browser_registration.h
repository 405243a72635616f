#pragma once
// The browser host's manifests for the current user, in the folder each
// browser reads them from, so that Mirevo's extension can start the host.
#include <QByteArray>
#include <QString>
#include <vector>

namespace mirevo {

enum class ManifestKind { chromium, firefox };

// The host's manifest as the package installs it (its name, "stdio", the one
// extension allowed to start it), naming the host program's absolute path.
QByteArray host_manifest(const QString& host_path, ManifestKind kind);

struct BrowserPlace {
  QString browser;        // as the user knows it
  QString manifest_path;  // where its manifest for the host goes
  ManifestKind kind;
};

// The browsers whose configuration folder exists under the user's home (and
// XDG_CONFIG_HOME for Chromium's kin), each with where its manifest goes.
std::vector<BrowserPlace> browsers_found(const QString& home, const QString& config_home);

// The host program the manifests name: beside the window program in the build
// tree, else installed among the private programs. Empty when there is none.
QString installed_host_path();

// Writes the manifests (--register-browsers) or removes them
// (--unregister-browsers), saying on the terminal for which browsers and
// where; 0, or 1 when one could not be written or removed or the host
// program is missing.
int register_browsers();
int unregister_browsers();

}  // namespace mirevo
