// Who listens at a local RPC address: the kernel's socket tables read for
// the listeners that would take a connection, and no call at all, secret
// and task included, for a port another user of the machine listens on.
#include "aria2/rpc_listener.h"

#include <gtest/gtest.h>

#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <optional>

#include "aria2/aria2_rpc.h"
#include "aria2_calls.h"
#include "foreign_listener.h"
#include "support/case_names.h"
#include "support/closed_port.h"

namespace mirevo {
namespace {

using testing::answer_to;

// /proc/net/tcp and tcp6 rows as a little-endian machine prints them: each
// 32-bit word of an address byte-swapped ("0100007F" is 127.0.0.1), the port
// as it is (1A90 is 6800), st 0A is LISTEN, the uid in decimal.
const std::string header =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
// Builds one table line in which the local address, the state and the uid vary. The uid is text so
// that a case can give one that fits no uid_t, such as "-1" or twenty digits. The remote address
// keeps its IPv4 form even in the rows for IPv6 listeners.
std::string row(const std::string& local, const std::string& state, const std::string& uid) {
  return "   0: " + local + " 00000000:0000 " + state + " 00000000:00000000 00:00000000 00000000 " + uid +
         "        0 4242 1 0000000000000000 100 0 0 10 0\n";
}
std::string row(const std::string& local, const std::string& state, int uid) {
  return row(local, state, std::to_string(uid));
}
// The address ::1 ends in the word 00000001, which a little-endian machine prints as 01000000; the
// three words before it are zero.
const std::string loopback_v6 = "00000000000000000000000001000000";
const std::string any_v6 = "00000000000000000000000000000000";
const std::string mapped_loopback = "0000000000000000FFFF00000100007F";
const std::string mapped_any = "0000000000000000FFFF000000000000";

// The owners are compared as a list, so their order counts, and an empty list means that no row
// would take the connection.
struct TableCase {
  const char* name;
  std::string table;
  const char* host;
  std::vector<uid_t> owners;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class ListenerTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ListenerTable, NamesTheOwnersOfTheListenersThatWouldTakeTheConnection) {
  const TableCase& c = GetParam();
  // value() throws for a host that needs a lookup, so a case must name an address or localhost.
  // The port asked for is 6800, 1A90 in the rows.
  EXPECT_EQ(
      listener_owners(c.table, local_addresses_without_lookup(QString::fromLatin1(c.host)).value(), 6800),
      c.owners);
}

// In "AnotherPort", 1A91 is 6801, and 0690 is 1680, which shares just its low byte with 6800.
// "NotListening" has the right address and port in states other than 0A. An IPv6 wildcard also
// takes IPv4 connections, while ::1 does not. Among the malformed lines are a cut row, a bad hex
// digit, a port of five digits, a missing colon, a short address and uids that are too large,
// negative or not decimal. The row that lost one leading blank is still well formed, and its 999
// is the one owner expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListenerTable,
    ::testing::Values(
        TableCase{"LoopbackV4", header + row("0100007F:1A90", "0A", 999), "127.0.0.1", {999}},
        TableCase{"WildcardV4", row("00000000:1A90", "0A", 999), "127.0.0.1", {999}},
        TableCase{"AnotherLoopbackAddress", row("0200007F:1A90", "0A", 999), "127.0.0.1", {}},
        TableCase{"TheOtherLoopbackAddressAsked", row("0200007F:1A90", "0A", 999), "127.0.0.2", {999}},
        TableCase{"AnotherPort",
                  row("0100007F:1A91", "0A", 999) + row("0100007F:0690", "0A", 999),
                  "127.0.0.1",
                  {}},
        TableCase{"NotListening",
                  row("0100007F:1A90", "01", 999) + row("0100007F:1A90", "06", 999) +
                      row("0100007F:1A90", "08", 999),
                  "127.0.0.1",
                  {}},
        TableCase{"LoopbackV6", row(loopback_v6 + ":1A90", "0A", 999), "::1", {999}},
        TableCase{"V4ListenerForV6Address", row("0100007F:1A90", "0A", 999), "::1", {}},
        TableCase{"V6LoopbackForV4Address", row(loopback_v6 + ":1A90", "0A", 999), "127.0.0.1", {}},
        TableCase{"DualStackWildcardTakesV4", row(any_v6 + ":1A90", "0A", 999), "127.0.0.1", {999}},
        TableCase{"V4MappedLoopback", row(mapped_loopback + ":1A90", "0A", 999), "127.0.0.1", {999}},
        TableCase{"V4MappedWildcard", row(mapped_any + ":1A90", "0A", 999), "127.0.0.1", {999}},
        TableCase{"V4MappedAddressAsked", row("0100007F:1A90", "0A", 999), "::ffff:127.0.0.1", {999}},
        TableCase{"UnspecifiedAddressReachesLoopback", row("0100007F:1A90", "0A", 999), "0.0.0.0", {999}},
        TableCase{"LocalhostIsBothFamilies",
                  row("0100007F:1A90", "0A", 0) + row(loopback_v6 + ":1A90", "0A", 999),
                  "localhost",
                  {0, 999}},
        TableCase{"RemoteHostIsNotLooked", row("00000000:1A90", "0A", 999), "192.0.2.7", {}},
        TableCase{"MalformedLinesArePassedOver",
                  "\n" + header + "garbage\n   1: 0100007F:1A90 00000000:0000 0A\n" +
                      row("ZZ00007F:1A90", "0A", 5) + row("0100007F:11A90", "0A", 6) +
                      row("0100007F1A90", "0A", 7) + row("00007F:1A90", "0A", 8) +
                      row("0100007F:1A90", "0A", "99999999999999999999") + row("0100007F:1A90", "0A", "-1") +
                      row("0100007F:1A90", "0A", 999).substr(1) + row("0100007F:1A90", "ZZ", 9) +
                      "   2: 0100007F:1A90 00000000:0000 0A 00000000:00000000 00:00000000 00000000 12ab",
                  "127.0.0.1",
                  {999}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An empty list differs from none: the host is a plain address, so no lookup is needed, but it is
// not on this machine, as with 192.0.2.7.
struct HostCase {
  const char* rpc;
  std::optional<std::vector<const char*>> local;  // none: a name to look up
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.rpc; }

class LocalHosts : public ::testing::TestWithParam<HostCase> {};

TEST_P(LocalHosts, AreTheAddressesAConnectionMayReachOnThisMachine) {
  std::optional<std::vector<QHostAddress>> expected;
  if (GetParam().local) {
    // Without this an expected empty list would stay unset and compare as a name to look up.
    expected.emplace();
    for (const char* address : *GetParam().local) expected->emplace_back(QString::fromLatin1(address));
  }
  // host() gives an IPv6 address without its brackets, so "[::1]" in the URL is asked for as
  // "::1".
  EXPECT_EQ(local_addresses_without_lookup(QUrl(QString::fromLatin1(GetParam().rpc)).host()), expected);
}

// An address of one of this machine's interfaces: a listener on the wildcard
// takes connections to it.
QString interface_address() {
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
      return address.toString();
  }
  return {};
}

TEST(LocalHost, AnInterfaceAddressOfThisMachineIsLocal) {
  const QString address = interface_address();
  if (address.isEmpty()) GTEST_SKIP() << "this machine has no address but loopback";
  EXPECT_EQ(local_addresses_without_lookup(address), std::vector<QHostAddress>{QHostAddress(address)});
  // The remote address is dropped and the other two keep the order they were given in.
  EXPECT_EQ(local_addresses_among({QHostAddress(QStringLiteral("192.0.2.7")), QHostAddress(address),
                                   QHostAddress(QStringLiteral("127.0.0.1"))}),
            (std::vector<QHostAddress>{QHostAddress(address), QHostAddress(QStringLiteral("127.0.0.1"))}));
}

// An unspecified address becomes the loopback address of its own family, and a mapped one becomes
// plain IPv4. Names ending in ".localhost" count as localhost, whatever the case of the letters,
// and give both families with IPv4 first. "localhost.example.com" merely begins that way, so it
// needs a lookup like "vm".
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalHosts,
    ::testing::Values(
        HostCase{"http://127.0.0.1:6800/jsonrpc", std::vector<const char*>{"127.0.0.1"}},
        HostCase{"http://127.254.0.9:6800/jsonrpc", std::vector<const char*>{"127.254.0.9"}},
        HostCase{"http://[::1]:6800/jsonrpc", std::vector<const char*>{"::1"}},
        HostCase{"http://[::ffff:127.0.0.1]:6800/jsonrpc", std::vector<const char*>{"127.0.0.1"}},
        HostCase{"http://0.0.0.0:6800/jsonrpc", std::vector<const char*>{"127.0.0.1"}},
        HostCase{"http://[::]:6800/jsonrpc", std::vector<const char*>{"::1"}},
        HostCase{"http://LocalHost:6800/jsonrpc", std::vector<const char*>{"127.0.0.1", "::1"}},
        HostCase{"http://aria2.localhost:6800/jsonrpc", std::vector<const char*>{"127.0.0.1", "::1"}},
        HostCase{"http://localhost.example.com:6800/jsonrpc", std::nullopt},
        HostCase{"http://vm:6800/jsonrpc", std::nullopt},
        HostCase{"http://192.0.2.7:6800/jsonrpc", std::vector<const char*>{}},
        HostCase{"https://[2001:db8::1]:6800/jsonrpc", std::vector<const char*>{}}),
    [](const auto& param_info) { return testing::name_from_text(param_info.param.rpc); });

// An IPv6 host must come with its brackets, as in "[::1]", or its colons would run into the port.
QUrl rpc_at(int port, const QString& host = QStringLiteral("127.0.0.1")) {
  return QUrl(QStringLiteral("http://%1:%2/jsonrpc").arg(host).arg(port));
}

// The host must be one that needs no lookup, since value() throws on none.
ListenerCheck check_at(int port, const char* host = "127.0.0.1") {
  return check_listener(local_addresses_without_lookup(QString::fromLatin1(host)).value(), port);
}

TEST(ListenerCheck, TellsTheUsersOwnListenerFromNoneAndFromAnotherUsers) {
  // This server belongs to the test's own process and thus to its user. It never accepts anything:
  // listening is enough to be in the kernel's table.
  QTcpServer own;
  ASSERT_TRUE(own.listen(QHostAddress::LocalHost));
  EXPECT_EQ(check_at(own.serverPort()), ListenerCheck::own);
  const testing::ClosedPort closed;
  EXPECT_EQ(check_at(closed.port()), ListenerCheck::none_found);
  EXPECT_EQ(check_at(6800, "192.0.2.7"), ListenerCheck::not_local);

  // The foreign case comes last so that the three checks above still run where the listener cannot
  // be started, for instance without root.
  const testing::ForeignListener foreign;
  if (!foreign.running()) GTEST_SKIP() << foreign.why_not();
  EXPECT_EQ(check_at(foreign.port()), ListenerCheck::foreign);
}

// The stand-in records what reaches it: without the check it gets the call.
TEST(ListenerCheck, TheStandInRecordsWhatReachesIt) {
  const testing::ForeignListener foreign;
  if (!foreign.running()) GTEST_SKIP() << foreign.why_not();
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(foreign.port()));
  ASSERT_TRUE(socket.waitForConnected(5000));
  socket.write("token:seen");
  ASSERT_TRUE(socket.waitForBytesWritten(5000));
  // The bytes go through another process into a file, so they may turn up some time after the
  // socket has sent them; received() reads the file anew at each poll.
  EXPECT_TRUE(
      testing::poll_until([&] { return foreign.received().find("token:seen") != std::string::npos; }));
}

struct ForeignCase {
  const char* listening_on;  // the other user's socket
  const char* rpc_host;      // where the calls go
};
void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.listening_on << " " << c.rpc_host; }

class ForeignListeners : public ::testing::TestWithParam<ForeignCase> {};

// "{name}" is this machine's own name when it leads here (a lookup, as for
// any name in /etc/hosts); "{interface}", an address of its network.
QString rpc_host_of(const char* given) {
  const QString host = QString::fromLatin1(given);
  if (host == QLatin1String("{interface}")) return interface_address();
  if (host != QLatin1String("{name}")) return host;
  const QString name = QHostInfo::localHostName();
  // The machine's name may be unknown or lead to addresses elsewhere. Then no local address is
  // left, and the empty string makes the test skip.
  return local_addresses_among(QHostInfo::fromName(name).addresses()).empty() ? QString() : name;
}

TEST_P(ForeignListeners, GetNoCallAndTheUserIsToldWhosePortItIs) {
  const QString rpc_host = rpc_host_of(GetParam().rpc_host);
  if (rpc_host.isEmpty()) GTEST_SKIP() << "no such address leads to this machine here";
  const testing::ForeignListener foreign(0, GetParam().listening_on);
  if (!foreign.running()) GTEST_SKIP() << foreign.why_not();
  // The secret and the task's cookie are what must not reach the other user, so both calls below
  // are made with real values to lose.
  Aria2Rpc rpc({rpc_at(foreign.port(), rpc_host), QStringLiteral("the-users-secret")});
  DownloadTask task;
  task.uri = "http://127.0.0.1:1/file.bin";
  task.headers = {"Cookie: UID=the-users-login"};
  // The list is built before the loop starts, so both calls have their answers when the first one
  // is checked.
  for (const auto& answer : {answer_to([&](auto done) { rpc.get_version(done); }),
                             answer_to([&](auto done) { rpc.add_uri(task, done); })}) {
    EXPECT_EQ(answer.failure, Aria2Failure::foreign_listener);
    EXPECT_TRUE(explain(answer).contains(QString::number(foreign.port()))) << explain(answer).toStdString();
  }
  // An empty record rules out a bare connection too, as the listener writes "connection" on
  // accepting, before it reads a byte.
  EXPECT_EQ(foreign.received(), "") << "the other user's listener got a call";
}

// The pairs cover an exact match in both families, an IPv4 wildcard, an IPv6 wildcard reached over
// IPv4, and hosts given as a name or as an interface address. "{name}" goes through a lookup, so
// the check has to hold for the addresses found there as well.
INSTANTIATE_TEST_SUITE_P(Cases, ForeignListeners,
                         ::testing::Values(ForeignCase{"127.0.0.1", "127.0.0.1"},
                                           ForeignCase{"0.0.0.0", "127.0.0.1"},
                                           ForeignCase{"::", "127.0.0.1"}, ForeignCase{"::1", "[::1]"},
                                           ForeignCase{"127.0.0.1", "localhost"},
                                           ForeignCase{"0.0.0.0", "{name}"},
                                           ForeignCase{"0.0.0.0", "{interface}"}),
                         [](const auto& param_info) {
                           return testing::name_from_text(std::string(param_info.param.listening_on) +
                                                          " to " + param_info.param.rpc_host);
                         });

}  // namespace
}  // namespace mirevo
