#pragma once
// The secret the command-line programs and the browser host call aria2 with:
// MIREVO_ARIA2_SECRET when set, else the one the window's download settings keep.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace mirevo {

// `read` gets the secret, at once from the environment or later on the event
// loop from the secret store; what is returned must live until then (null
// when it is no longer needed).
std::unique_ptr<QObject> read_aria2_secret(std::function<void(const QString& secret)> read);

}  // namespace mirevo
