#pragma once
// Who listens at a local RPC address. Another user of the machine may open a
// port before the user's aria2 does and take every call sent there, secret
// and cookies included; the kernel's socket tables (/proc/net/tcp and
// /proc/net/tcp6) name the owner of each listening socket.
#include <sys/types.h>

#include <QHostAddress>
#include <QList>
#include <QUrl>
#include <optional>
#include <string_view>
#include <vector>

namespace mirevo {

// The addresses of this machine a connection to `host` reaches, when that
// can be told without looking the name up: a loopback address, the
// unspecified address (which Linux takes for loopback), an address of one of
// this machine's interfaces, and the name localhost (127.0.0.1 and ::1).
// Empty for an address of another machine; none for any other name.
std::optional<std::vector<QHostAddress>> local_addresses_without_lookup(const QString& host);

// Those of `addresses` (a name's, as a lookup gave them) that reach this machine.
std::vector<QHostAddress> local_addresses_among(const QList<QHostAddress>& addresses);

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

// Whether calls to `rpc` may cross the network unencrypted: plain http to a
// host that is not known to be this machine. The secret and the cookies go
// with them.
bool crosses_network_in_clear(const QUrl& rpc);

// The port of an RPC address, the scheme's own when it names none.
int rpc_port(const QUrl& rpc);

// Reads this machine's tables for `port` at `targets`, the addresses of this
// machine an RPC address reaches (none: not_local).
ListenerCheck check_listener(const std::vector<QHostAddress>& targets, int port);

}  // namespace mirevo
