#pragma once
// An aria2 of the user's own, for when the user chose aria2 at its default
// address and none answers there: RPC on the loopback interface only, behind
// a random secret, downloading into the desktop's download folder, with a
// session file so that unfinished downloads go on at the next start; the
// session holds cookies, so it and its folder are the user's alone. It runs
// while the window runs; stopping it lets aria2 save its session first.
#include <QObject>
#include <QProcess>
#include <QString>
#include <functional>
#include <memory>

class QTemporaryFile;

namespace mirevo {

struct PrivateAria2Places {
  QString downloads;  // where files land
  QString session;    // unfinished downloads, read at start and saved at stop

  // The XDG download folder, and $XDG_STATE_HOME/mirevo (else ~/.local/state/mirevo).
  static PrivateAria2Places for_user();
};

class PrivateAria2 : public QObject {
 public:
  explicit PrivateAria2(PrivateAria2Places places, QObject* parent = nullptr);
  ~PrivateAria2() override;

  // Whether an aria2c program can be found on the path.
  static bool installed();
  // A new secret for a new private aria2: 32 random hex digits.
  static QString new_secret();

  // Starts aria2c listening on `port`. The secret reaches it through a file
  // only the user can read, removed once aria2 has read it; never on the
  // command line. `started` says whether the program came up.
  void start(int port, const QString& secret, const std::function<void(bool started)>& started);
  // Asks aria2 to stop (it saves its session) and waits a few seconds for it.
  void stop();
  bool running() const { return process_.state() != QProcess::NotRunning; }

 private:
  PrivateAria2Places places_;
  QProcess process_;
  std::unique_ptr<QTemporaryFile> secret_file_;
};

}  // namespace mirevo
