#pragma once
// The aria2 secret, kept in the desktop's secret store (Secret Service or
// KWallet, through QtKeychain). Where none runs, it goes into the preferences
// file instead, which is made readable by the user alone before, and the
// caller is told so. Reading and writing are asynchronous: the secret service may
// ask the user to unlock it.
#include <QObject>
#include <QString>
#include <functional>

namespace mirevo {

// Where the secret in use comes from; the environment's is never stored.
enum class SecretPlace { secret_service, preferences_file, environment };

class SecretStore : public QObject {
 public:
  using Read = std::function<void(const QString& secret, SecretPlace place)>;
  using Written = std::function<void(SecretPlace place)>;

  explicit SecretStore(QString preferences_path, QObject* parent = nullptr);

  // An empty secret when none is kept.
  void read(Read done);
  // An empty secret removes it.
  void write(const QString& secret, Written done);

 private:
  QString file_secret() const;
  void write_file_secret(const QString& secret) const;

  QString preferences_path_;
};

}  // namespace mirevo
