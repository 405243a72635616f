/*
 * Finds which of this machine's addresses an RPC host reaches and which users' sockets listen
 * there. A host is first turned into local addresses, directly or from a lookup's results; those
 * and the port are then matched against the kernel's socket tables, and the owners found are
 * compared with the user this process runs as. Addresses are matched as 16 bytes, with IPv4 in its
 * v4-mapped form, so one comparison serves both tables.
 */
#include "aria2/rpc_listener.h"

#include <unistd.h>

#include <QFile>
#include <QNetworkInterface>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace mirevo {
namespace {

constexpr unsigned listen_state = 0x0A;

using RawAddress = std::array<quint8, 16>;  // IPv6, IPv4 as v4-mapped

RawAddress raw(const QHostAddress& address) {
  RawAddress bytes{};
  const Q_IPV6ADDR ip6 = address.toIPv6Address();  // an IPv4 address comes v4-mapped
  std::memcpy(bytes.data(), ip6.c, bytes.size());
  return bytes;
}

bool is_v4_mapped(const RawAddress& address) {
  static constexpr std::array<quint8, 12> prefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  return std::equal(prefix.begin(), prefix.end(), address.begin());
}

bool is_zero(const quint8* from, const quint8* to) {
  return std::all_of(from, to, [](quint8 byte) { return byte == 0; });
}

// Whether a socket listening at `local` takes a connection to `target`.
bool takes(const RawAddress& local, const RawAddress& target) {
  if (local == target) return true;
  if (is_zero(local.data(), local.data() + local.size())) return true;  // ::, dual-stack unless v6only
  return is_v4_mapped(local) && is_v4_mapped(target) &&
         is_zero(local.data() + 12, local.data() + local.size());
}

// The whole text as a number, else false (also when it does not fit).
template <typename Number>
bool read_number(std::string_view text, Number& number, int base) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  // from_chars stops quietly at the first character that is no digit, so "1F90x" would pass as
  // 1F90 without the check on `end`.
  return error == std::errc() && end == text.data() + text.size();
}

template <typename Number>
bool read_hex(std::string_view text, Number& number) {
  return read_number(text, number, 16);
}

// The kernel prints an address as 32-bit words, each as the number the
// word's bytes make in this machine's byte order.
bool read_address(std::string_view hex, RawAddress& address) {
  // Eight digits are an IPv4 address, 32 an IPv6 one.
  if (hex.size() != 8 && hex.size() != 32) return false;
  address = {};
  // An IPv4 word goes into the last four bytes, behind the ff ff that marks it as mapped.
  quint8* into = hex.size() == 8 ? address.data() + 12 : address.data();
  if (hex.size() == 8) address[10] = address[11] = 0xff;
  for (std::size_t word = 0; word < hex.size() / 8; ++word) {
    quint32 value = 0;
    if (!read_hex(hex.substr(word * 8, 8), value)) return false;
    // Copying the number's bytes undoes the kernel's printing on either byte order. On a
    // little-endian machine 0100007F is stored as 7f 00 00 01, which is 127.0.0.1.
    std::memcpy(into + word * 4, &value, 4);
  }
  return true;
}

std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) return fields;
    // The last field has no blank after it; min turns npos into the line's end.
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
}

// "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ..."
struct Row {
  RawAddress local{};
  int port = 0;
  unsigned state = 0;
  uid_t uid = 0;
};

// On false, `row` may be partly filled and must not be used.
bool read_row(std::string_view line, Row& row) {
  const std::vector<std::string_view> fields = fields_of(line);
  // The heading line drops out here, since its "sl" has no colon, while a row starts with a number
  // such as "0:". The uid is the eighth field, hence the minimum.
  if (fields.size() < 8 || fields[0].empty() || fields[0].back() != ':') return false;
  // "0100007F:1F90" splits into the address and the port, 0x1F90 being 8080.
  const std::size_t colon = fields[1].find(':');
  if (colon == std::string_view::npos) return false;
  unsigned port = 0;
  if (!read_address(fields[1].substr(0, colon), row.local) || !read_hex(fields[1].substr(colon + 1), port) ||
      port > 0xffff || !read_hex(fields[3], row.state) || !read_number(fields[7], row.uid, 10)) {
    return false;
  }
  row.port = static_cast<int>(port);
  return true;
}

}  // namespace

std::vector<QHostAddress> local_addresses_among(const QList<QHostAddress>& addresses) {
  const QList<QHostAddress> interfaces = QNetworkInterface::allAddresses();
  std::vector<QHostAddress> local;
  // Taken by value, because a v4-mapped address is replaced by its plain IPv4 form below, so that
  // it compares equal to the interface's own.
  for (QHostAddress address : addresses) {
    // Linux takes a connection to the unspecified address for one to loopback.
    // (Qt would read :: as 0.0.0.0 below.)
    if (address.isEqual(QHostAddress(QHostAddress::AnyIPv6), QHostAddress::StrictConversion)) {
      local.emplace_back(QHostAddress::LocalHostIPv6);
      continue;
    }
    bool v4 = false;
    const quint32 mapped = address.toIPv4Address(&v4);
    if (v4) address = QHostAddress(mapped);
    if (address == QHostAddress(QHostAddress::AnyIPv4)) {
      local.emplace_back(QHostAddress::LocalHost);
    } else if (address.isLoopback() || interfaces.contains(address)) {
      local.push_back(address);
    }
  }
  return local;
}

std::optional<std::vector<QHostAddress>> local_addresses_without_lookup(const QString& host) {
  const QString name = host.toLower();
  if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")) ||
      name == QLatin1String("localhost."))
    return std::vector<QHostAddress>{QHostAddress(QHostAddress::LocalHost),
                                     QHostAddress(QHostAddress::LocalHostIPv6)};
  QHostAddress address;
  // No value means the name would need a lookup; an empty list, by contrast, means a literal
  // address of another machine.
  if (!address.setAddress(host)) return std::nullopt;
  return local_addresses_among({address});
}

std::vector<uid_t> listener_owners(std::string_view table, const std::vector<QHostAddress>& targets,
                                   int port) {
  std::vector<RawAddress> wanted;
  wanted.reserve(targets.size());
  for (const QHostAddress& target : targets) wanted.push_back(raw(target));
  std::vector<uid_t> owners;
  while (!table.empty()) {
    const std::size_t end = std::min(table.find('\n'), table.size());
    Row row;
    if (read_row(table.substr(0, end), row) && row.state == listen_state && row.port == port &&
        std::any_of(wanted.begin(), wanted.end(),
                    [&](const RawAddress& to) { return takes(row.local, to); })) {
      // One entry per matching socket, so the same uid may appear more than once.
      owners.push_back(row.uid);
    }
    // A last line without a newline puts end + 1 past the table; min keeps the cut within bounds.
    table.remove_prefix(std::min(end + 1, table.size()));
  }
  return owners;
}

bool crosses_network_in_clear(const QUrl& rpc) {
  const auto local = local_addresses_without_lookup(rpc.host());
  // A name that was not looked up counts as remote, just like an address known to be elsewhere.
  return rpc.scheme() == QLatin1String("http") && (!local || local->empty());
}

int rpc_port(const QUrl& rpc) { return rpc.port(rpc.scheme() == QLatin1String("https") ? 443 : 80); }

ListenerCheck check_listener(const std::vector<QHostAddress>& targets, int port) {
  if (targets.empty()) return ListenerCheck::not_local;
  std::vector<uid_t> owners;
  // Both tables are needed even for an IPv4 target, because a socket at :: is listed in tcp6 and
  // may take IPv4 connections too.
  for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    QFile file(QString::fromLatin1(path));
    // The files are generated as read: their size is not known beforehand.
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = file.readAll();
    const auto found =
        listener_owners({text.constData(), static_cast<std::size_t>(text.size())}, targets, port);
    owners.insert(owners.end(), found.begin(), found.end());
  }
  // Must come before all_of, which is true for an empty list and would report `own` with nobody
  // listening.
  if (owners.empty()) return ListenerCheck::none_found;
  const uid_t self = ::geteuid();
  // One other owner is enough: uids 1000 and 0 seen by user 1000 give `foreign`.
  return std::all_of(owners.begin(), owners.end(), [self](uid_t owner) { return owner == self; })
             ? ListenerCheck::own
             : ListenerCheck::foreign;
}

}  // namespace mirevo
