#pragma once
// mirevo-cli download: the items handed to aria2 one after the other, each
// once aria2 has answered the one before, over JSON-RPC on the event loop,
// then the tasks followed to their end when asked. Everything runs as answers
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
#include "share/service_endpoints.h"

namespace mirevo::cli {

// --rpc when given, else MIREVO_ARIA2_RPC, else the preferences file, else
// aria2's default address.
QUrl aria2_address(const std::string& rpc_option);

struct DownloadOptions {
  QUrl rpc;
  ServiceEndpoints endpoints;
  std::filesystem::path cookie_file;
  bool wait = false;      // follow the tasks until each has ended
  bool draw_bar = false;  // with a progress bar on the error stream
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
  void hand_next();
  void take_task(const NamedItem& item, const ItemTask& made);
  void go_on();
  void hand_over(const NamedItem& item, const DownloadTask& task, const std::string& name);
  void report(const NamedItem& item, const ItemResult& result);
  void follow_to_the_end();
  void finish();
  // Made at the first task, once the secret is read: an item that never
  // reaches aria2 needs no secret.
  void with_rpc(std::function<void()> then);
  // The cause and the fix, in the terminal's terms.
  std::string explanation(const Aria2Answer& answer) const;

  DownloadOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<NamedItem> items_;
  std::size_t next_ = 0;
  int status_ = 0;
  Finished finished_;
  std::unique_ptr<Aria2Rpc> rpc_;
  std::unique_ptr<QObject> secrets_;
  std::unique_ptr<QObject> follower_;
  std::optional<Aria2Answer> gone_;                  // why aria2 takes nothing more
  std::vector<std::pair<QString, QString>> handed_;  // GID and name of each task
};

}  // namespace mirevo::cli
