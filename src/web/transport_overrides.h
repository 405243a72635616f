#pragma once
// What the test hooks of http_test_support.h set, as the request routine reads it.
#include <string>
#include <vector>

namespace mirevo {

struct TransportOverrides {
  std::string certificate_file;         // empty: the system's store
  std::vector<std::string> connect_to;  // empty: connect where the address says
};

TransportOverrides transport_overrides();

}  // namespace mirevo
