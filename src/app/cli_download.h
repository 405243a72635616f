#pragma once
// mirevo-cli download: each item handed to aria2 as soon as it is read, one at
// a time, over JSON-RPC on the event loop (a QCoreApplication must exist), and
// the tasks followed to their end when asked.
#include <QUrl>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cli_convert.h"
#include "aria2/aria2_rpc.h"
#include "share/service_endpoints.h"

namespace mirevo::cli {

// --rpc when given, else MIREVO_ARIA2_RPC, else the preferences file, else
// aria2's default address.
QUrl aria2_address(const std::string& rpc_option);

class Aria2Downloads {
 public:
  Aria2Downloads(QUrl rpc, ServiceEndpoints endpoints, std::filesystem::path cookie_file);
  ~Aria2Downloads();

  // The task's id (GID), or why the item did not go. Once aria2 has stopped
  // answering or refused the secret, the items after are not tried.
  ItemResult hand_over(std::string_view utf8_item);

  // Follows every task handed over until each has ended, reporting on `err`
  // (with a progress bar when `draw_bar`). 0 when all completed, else 1.
  int follow_to_the_end(std::ostream& err, bool draw_bar);

 private:
  // Made at the first task: an item that never reaches aria2 needs no secret.
  Aria2Rpc& rpc();
  // The cause and the fix, in the terminal's terms.
  std::string explanation(const Aria2Answer& answer) const;

  QUrl rpc_url_;
  ServiceEndpoints endpoints_;
  std::filesystem::path cookie_file_;
  std::unique_ptr<Aria2Rpc> rpc_;
  std::optional<Aria2Answer> gone_;                  // why aria2 takes nothing more
  std::vector<std::pair<QString, QString>> handed_;  // GID and name of each task
};

}  // namespace mirevo::cli
