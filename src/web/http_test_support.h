#pragma once
// For tests only; the program never calls these. Production requests always
// verify servers against the system's certificate store and connect where the
// address says.
#include <string>
#include <vector>

namespace mirevo {

// Verifies servers against this PEM file instead of the system's store.
void trust_only_certificate_file_for_tests(std::string pem_path);

// Rules "host:port:127.0.0.1:port": a hop to that host and port connects to
// the other instead, with the address's Host line and TLS name, so that an
// address on a fixed port (443, 80) or a made-up host name reaches a loopback
// server on an ephemeral port.
void reroute_connections_for_tests(std::vector<std::string> rules);

// Forgets every cookie of the process-wide store, so that each test starts
// from an empty one whatever ran before it.
void clear_cookie_store_for_tests();

}  // namespace mirevo
