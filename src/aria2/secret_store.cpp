#include "aria2/secret_store.h"

#include <qt6keychain/keychain.h>

#include <QSettings>

#include "aria2/private_files.h"

namespace mirevo {
namespace {

const QString keychain_service = QStringLiteral("mirevo");
const QString keychain_key = QStringLiteral("aria2-rpc-secret");
const QString file_key = QStringLiteral("download/aria2_secret");

// The store answered: the secret is there, or it is not. Any other error
// means no store is running.
bool store_answered(QKeychain::Error error) {
  return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

}  // namespace

SecretStore::SecretStore(QString preferences_path, QObject* parent)
    : QObject(parent), preferences_path_(std::move(preferences_path)) {}

QString SecretStore::file_secret() const {
  return QSettings(preferences_path_, QSettings::IniFormat).value(file_key).toString();
}

void SecretStore::write_file_secret(const QString& secret) const {
  // QSettings rewrites the file with the mode of the one it replaces: 0600
  // before the secret is written, never after.
  if (!secret.isEmpty() && !make_file_private(preferences_path_)) return;
  QSettings file(preferences_path_, QSettings::IniFormat);
  if (secret.isEmpty()) {
    if (!file.contains(file_key)) return;
    file.remove(file_key);
  } else {
    file.setValue(file_key, secret);
  }
}

void SecretStore::read(Read done) {
  auto* job = new QKeychain::ReadPasswordJob(keychain_service, this);
  job->setKey(keychain_key);
  connect(job, &QKeychain::Job::finished, this, [this, job, done = std::move(done)] {
    if (job->error() == QKeychain::NoError) return done(job->textData(), SecretPlace::secret_service);
    const QString in_file = file_secret();
    const bool in_store = store_answered(job->error()) && in_file.isEmpty();
    done(in_file, in_store ? SecretPlace::secret_service : SecretPlace::preferences_file);
  });
  job->start();
}

void SecretStore::write(const QString& secret, Written done) {
  QKeychain::Job* job = nullptr;
  if (secret.isEmpty()) {
    job = new QKeychain::DeletePasswordJob(keychain_service, this);
  } else {
    auto* writing = new QKeychain::WritePasswordJob(keychain_service, this);
    writing->setTextData(secret);
    job = writing;
  }
  job->setKey(keychain_key);
  connect(job, &QKeychain::Job::finished, this, [this, job, secret, done = std::move(done)] {
    if (store_answered(job->error())) {
      write_file_secret({});  // a copy kept while no store ran is no longer needed
      return done(SecretPlace::secret_service);
    }
    write_file_secret(secret);
    done(SecretPlace::preferences_file);
  });
  job->start();
}

}  // namespace mirevo
