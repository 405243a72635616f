#pragma once
// mirevo-cli download: one item of the command line turned into the task
// aria2 is handed, the way decode and resolve read it: the address a special
// link carries (in the bytes it carried), a share page's telecom mirror with
// the saved login, or an address as typed.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "download/download_task.h"
#include "share/service_endpoints.h"

namespace mirevo::cli {

struct ItemTask {
  DownloadTask task;
  std::string name;   // what the user calls the download: its file name, else its address
  std::string error;  // why the item gives no task; empty when it gives one
};

using ItemMade = std::function<void(const ItemTask& made)>;

// Tells `made` the item's task: at once, or for a share page once the
// service has answered on the event loop.
void task_for_item(std::string_view utf8_item, const ServiceEndpoints& endpoints,
                   const std::filesystem::path& cookie_file, ItemMade made);

}  // namespace mirevo::cli
