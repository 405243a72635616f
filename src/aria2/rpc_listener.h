#pragma once
// Who listens at a local RPC address. Another user of the machine may open a
// port before the user's aria2 does and take every call sent there, secret
// and cookies included; the kernel's socket tables (/proc/net/tcp and
// /proc/net/tcp6) name the owner of each listening socket.
#include <sys/types.h>

#include <QHostAddress>
#include <QUrl>
#include <string_view>
#include <vector>

namespace mirevo {

// The addresses a connection to `host` may reach on this machine: a loopback
// address, the unspecified address (which Linux takes for loopback) and the
// name localhost, which may resolve to 127.0.0.1 or ::1. None for any other host.
std::vector<QHostAddress> local_addresses_of(const QString& host);

// The owners (uids) of the sockets in one of those tables that listen on
// `port` at an address that would take a connection to one of `targets`: the
// address itself or a wildcard (0.0.0.0, ::, and the v4-mapped forms). Lines
// that are not table rows are passed over.
std::vector<uid_t> listener_owners(std::string_view table, const std::vector<QHostAddress>& targets,
                                   int port);

enum class ListenerCheck {
  not_local,   // not an address of this machine: the user's own choice
  none_found,  // nothing listens there yet, or the tables cannot be read
  own,         // every listener there is the user's
  foreign,     // another user listens there
};

// Whether calls to `rpc` cross the network unencrypted: plain http to a host
// that is not this machine's loopback. The secret and the cookies go with them.
bool crosses_network_in_clear(const QUrl& rpc);

// The port of an RPC address, the scheme's own when it names none.
int rpc_port(const QUrl& rpc);

// Reads this machine's tables for the RPC address `rpc`.
ListenerCheck check_rpc_listener(const QUrl& rpc);

}  // namespace mirevo
