#pragma once
// mirevo-cli download: the items' tasks handed to aria2 together, in batches
// of one system.multicall each, over JSON-RPC on the event loop, then the
// tasks followed to their end when asked. Everything runs as answers
// on the one event loop of the QCoreApplication that must exist.
#include <QUrl>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cli_items.h"
#include "aria2/aria2_rpc.h"
#include "aria2/task_hand_over.h"
#include "history/history_store.h"
#include "share/service_endpoints.h"

namespace mirevo::cli {

// --rpc when given, else MIREVO_ARIA2_RPC, else the preferences file, else
// aria2's default address.
QUrl aria2_address(const std::string& rpc_option);

struct DownloadOptions {
  QUrl rpc;
  ServiceEndpoints endpoints;
  std::filesystem::path cookie_file;
  bool wait = false;                // follow the tasks until each has ended
  bool draw_bar = false;            // with a progress bar on the error stream
  HistoryStore* history = nullptr;  // where the tasks aria2 took are remembered; none: nowhere
};

struct ItemTask;

class DownloadRun {
 public:
  using Finished = std::function<void(int status)>;

  DownloadRun(DownloadOptions options, std::ostream& out, std::ostream& err);
  ~DownloadRun();

  // Writes one line per item (the task's id, GID, or an empty line and a
  // message). Once aria2 has stopped answering or refused the secret, the
  // items after are not tried. `finished` gets 0 when every item went (and,
  // when waiting, every task completed), else 1.
  void start(std::vector<NamedItem> items, Finished finished);

 private:
  // The items' tasks are made one after the other (a share page is asked
  // for its mirror), then handed over together.
  void make_next_task();
  void take_task(std::size_t index, const ItemTask& made);
  void go_on();
  void hand_over_all();
  // Made once there are tasks to hand over, once the secret is read: items
  // that never reach aria2 need no secret.
  void with_rpc(std::function<void()> then);
  void take_report(const TaskHandOver& report);
  void remember(const TaskHandOver& report);
  void report_all();
  void follow_to_the_end();
  void finish();
  // The cause and the fix, in the terminal's terms.
  std::string explanation(const Aria2Answer& answer) const;

  DownloadOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<NamedItem> items_;
  std::vector<ItemResult> results_;  // one per item
  std::size_t next_ = 0;
  std::vector<DownloadTask> tasks_;
  std::vector<std::pair<std::size_t, std::string>> task_items_;  // each task's item and name
  int status_ = 0;
  Finished finished_;
  std::unique_ptr<Aria2Rpc> rpc_;
  std::unique_ptr<QObject> secrets_;
  std::unique_ptr<QObject> follower_;
  std::vector<std::pair<QString, QString>> handed_;  // GID and name of each task
};

}  // namespace mirevo::cli
