/*
 * Copies this process's environment and removes one variable from the copy, leaving its own
 * untouched.
 */
#include "aria2/child_environment.h"

namespace mirevo {

QProcessEnvironment child_environment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("MIREVO_ARIA2_SECRET"));
  return environment;
}

}  // namespace mirevo
