// What goes wrong between the program and aria2, each met for real: a wrong
// secret, nothing listening, something that is not aria2, and aria2 dying
// in the middle of a batch or while its tasks are followed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "aria2/aria2_rpc.h"
#include "aria2_calls.h"
#include "aria2_daemon.h"
#include "file_server.h"
#include "rpc_relay.h"
#include "support/closed_port.h"

namespace mirevo {
namespace {

using testing::answer_to;

QUrl rpc_url(const std::string& url) { return QUrl(QString::fromStdString(url)); }

// Forty hex digits make a full info hash, and there is no tracker: aria2 takes the task but has no
// peers to load it from.
const std::string magnet = "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567";

struct Place {
  // One field for a daemon, a closed port or a file server: shared_ptr<void> still runs the
  // destructor of the type it was made with.
  std::shared_ptr<void> holder;  // keeps the server or the port alive
  Aria2Endpoint endpoint;
};

struct FailureCase {
  const char* name;
  // A function, not a ready Place: the cases are built when the tests are registered, and a server
  // should start only when its own test runs.
  std::function<Place()> place;
  Aria2Failure failure;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Aria2Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Aria2Failures, AreToldApartAndExplained) {
  // Held to the end of the test and declared before rpc, so the server or port outlives the calls
  // made to it.
  const Place place = GetParam().place();
  Aria2Rpc rpc(place.endpoint);
  const Aria2Answer answer = answer_to([&](auto done) { rpc.get_version(done); });
  EXPECT_EQ(answer.failure, GetParam().failure);
  EXPECT_FALSE(explain(answer).isEmpty());

  // The same in a batch, where aria2 answers each task of the multicall.
  const TaskHandOver report =
      testing::hand_over(rpc, std::vector<DownloadTask>(3, task_for_address(magnet, std::nullopt)));
  // None of the three tasks counts as handed, and the batch reports the same failure as the single
  // call above.
  EXPECT_EQ(report.not_handed, 3u);
  EXPECT_EQ(report.failure.failure, GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Aria2Failures,
    ::testing::Values(
        FailureCase{"WrongSecret",
                    [] {
                      auto aria2 = std::make_shared<testing::Aria2Daemon>();
                      // The address is right and only the secret differs, so the refusal comes
                      // from aria2's own check.
                      return Place{aria2, {rpc_url(aria2->rpc_url()), QStringLiteral("not-the-secret")}};
                    },
                    Aria2Failure::unauthorized},
        FailureCase{"NoSecret",
                    [] {
                      auto aria2 = std::make_shared<testing::Aria2Daemon>();
                      return Place{aria2, {rpc_url(aria2->rpc_url()), {}}};
                    },
                    Aria2Failure::unauthorized},
        FailureCase{"ClosedPort",
                    [] {
                      auto port = std::make_shared<testing::ClosedPort>();
                      return Place{port, {rpc_url(port->root() + "/jsonrpc"), QStringLiteral("s")}};
                    },
                    Aria2Failure::not_listening},
        FailureCase{"NotAria2",
                    [] {
                      auto server = std::make_shared<testing::FileServer>();
                      // No file was added, so the RPC path gets a 404: something listens, but it
                      // does not speak JSON-RPC.
                      return Place{server, {rpc_url(server->url("/jsonrpc")), QStringLiteral("s")}};
                    },
                    Aria2Failure::not_aria2}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Aria2Refusal, OfOneTaskKeepsTheBatchGoingWithAria2sWords) {
  testing::Aria2Daemon aria2;
  Aria2Rpc rpc({rpc_url(aria2.rpc_url()), QString::fromStdString(aria2.secret())});
  const DownloadTask good = task_for_address(magnet, std::nullopt);
  const DownloadTask bad = task_for_address("magnet:?xt=urn:btih:0123", std::nullopt);  // hash too short

  // The bad task sits in the middle to show that answers keep the order of the tasks: gid(1) is
  // empty while 0 and 2 have theirs, and not_handed is 1.
  const TaskHandOver report = testing::hand_over(rpc, {good, bad, good});
  ASSERT_EQ(report.answers.size(), 3u);
  EXPECT_FALSE(report.gid(0).isEmpty());
  EXPECT_TRUE(report.gid(1).isEmpty());
  EXPECT_FALSE(report.gid(2).isEmpty());
  EXPECT_EQ(report.not_handed, 1u);
  EXPECT_EQ(report.failure.failure, Aria2Failure::rpc_error);
  EXPECT_EQ(report.failure.message, QStringLiteral("No URI to download."));
  EXPECT_TRUE(explain(report.failure).endsWith(report.failure.message));
}

TEST(Aria2Death, MidBatchKeepsTheTasksHandedAndReportsTheRest) {
  testing::Aria2Daemon aria2;
  // The relay passes calls on to aria2 and kills it through the callback. That callback refers to
  // aria2, so the relay is declared later and destroyed first.
  testing::RpcRelay relay(aria2.port(), 1, [&aria2] { aria2.kill_now(); });
  Aria2Rpc rpc({rpc_url(relay.rpc_url()), QString::fromStdString(aria2.secret())});

  // Batches of two: aria2 dies after the first.
  const TaskHandOver report =
      testing::hand_over(rpc, std::vector<DownloadTask>(5, task_for_address(magnet, std::nullopt)), 2);

  ASSERT_EQ(report.answers.size(), 5u);
  EXPECT_FALSE(report.gid(0).isEmpty());
  EXPECT_FALSE(report.gid(1).isEmpty());
  // Five tasks in twos make batches of 2, 2 and 1. The first gives gids to tasks 0 and 1; tasks 2,
  // 3 and 4 are left with the connection failure, so not_handed is 3.
  for (std::size_t i = 2; i < 5; ++i) EXPECT_EQ(report.answers[i].failure, Aria2Failure::not_listening) << i;
  EXPECT_EQ(report.not_handed, 3u);
  EXPECT_EQ(report.failure.failure, Aria2Failure::not_listening);
}

TEST(Aria2Death, WhileFollowingStopsTheFollowing) {
  testing::Aria2Daemon aria2;
  Aria2Rpc rpc({rpc_url(aria2.rpc_url()), QString::fromStdString(aria2.secret())});
  const Aria2Answer added =
      answer_to([&](auto done) { rpc.add_uri(task_for_address(magnet, std::nullopt), done); });
  ASSERT_TRUE(added.ok()) << explain(added).toStdString();

  testing::Following following(rpc);
  following.follow(added.result.toString(), QStringLiteral("magnet"));
  // kill_now waits until the process is gone, so whatever the follower asks from here on meets a
  // closed port.
  aria2.kill_now();
  // Asks for one ended task but also returns once `lost` is set. Losing aria2 does not count as a
  // failed task, hence the count of 0.
  const auto& ends = following.ends_of(1);
  ASSERT_TRUE(ends.lost.has_value());
  EXPECT_EQ(ends.lost->failure, Aria2Failure::not_listening);
  EXPECT_EQ(ends.count(), 0u);
}

}  // namespace
}  // namespace mirevo
