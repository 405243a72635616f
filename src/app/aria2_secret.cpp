/*
 * Answers at once from the environment if it holds a secret, otherwise starts a SecretStore read
 * and hands that store to the caller.
 */
#include "app/aria2_secret.h"

#include "aria2/download_settings.h"
#include "aria2/secret_store.h"

namespace mirevo {

std::unique_ptr<QObject> read_aria2_secret(std::function<void(const QString& secret)> read) {
  QString secret;
  if (environment_secret(secret)) {
    read(secret);
    return nullptr;
  }
  auto store = std::make_unique<SecretStore>(preferences_path());
  store->read([read = std::move(read)](const QString& kept, SecretPlace) { read(kept); });
  return store;
}

}  // namespace mirevo
