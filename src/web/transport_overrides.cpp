/*
 * Holds one process-wide set of overrides behind a mutex; each setter replaces one field and
 * leaves the other.
 */
#include "web/transport_overrides.h"

#include <mutex>

#include "web/http_test_support.h"

namespace mirevo {
namespace {

std::mutex overrides_lock;
TransportOverrides current_overrides;

}  // namespace

TransportOverrides transport_overrides() {
  const std::lock_guard guard(overrides_lock);
  // The copy is made while the lock is held, so later setters do not change what the caller got.
  return current_overrides;
}

void trust_only_certificate_file_for_tests(std::string pem_path) {
  const std::lock_guard guard(overrides_lock);
  current_overrides.certificate_file = std::move(pem_path);
}

void reroute_connections_for_tests(std::vector<std::string> rules) {
  const std::lock_guard guard(overrides_lock);
  current_overrides.connect_to = std::move(rules);
}

}  // namespace mirevo
