#pragma once
// The browser host's downloads: each item's url turned into a task the way
// mirevo-cli download turns an item (a special link decoded, a share page
// resolved, an ordinary address as it is), with the page's referrer, user
// agent, suggested file name and cookies, then handed to aria2 one after the
// other on the event loop; or, when the user chose the desktop, its special
// links handed to the window.
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aria2/aria2_rpc.h"
#include "download/download_task.h"
#include "share/service_endpoints.h"

namespace mirevo::browser {

// One item as the page gave it; every field but the url may be empty.
struct DownloadItem {
  std::string url;
  std::string referer;
  std::string cookies;  // the browser's cookies for the url, "a=b; c=d"
  std::string user_agent;
  std::string file_name;
};

// The request's items, none for an item that breaks a rule (a field of the
// wrong type, too long, or with a control character); or the answer that
// refuses the whole request.
struct DownloadItems {
  std::vector<std::optional<DownloadItem>> items;
  std::optional<QJsonObject> refusal;
};
DownloadItems read_download_items(const QJsonObject& request);

// The page's facts on the url's task: the page as the referrer (when it is an
// http or https address and the task has none of its own), the user agent,
// the suggested file name made safe, and the cookies only where
// cookies_belong_to says so.
void add_page_facts(DownloadTask& task, const DownloadItem& item);

// With the desktop chosen: the items' special links, one per line, handed to
// the window as one clicked link, where they are decoded, shown and copied
// as a paste of them would be; any other url is refused.
QJsonObject hand_links_to_window(const std::vector<std::optional<DownloadItem>>& items);

// With aria2 chosen: the items handed to aria2 at `rpc` in order. Once aria2
// has stopped answering or refused the secret, the items after are not tried.
class Aria2Download {
 public:
  using Done = std::function<void(const QJsonObject& answer)>;

  Aria2Download(QUrl rpc, ServiceEndpoints endpoints);
  ~Aria2Download();

  // Answers through `done`, from the event loop.
  void start(std::vector<std::optional<DownloadItem>> items, Done done);

 private:
  void hand_next();
  void go_on();
  void take_task(const DownloadItem& item, DownloadTask task);
  void with_rpc(const DownloadTask& task);
  void hand_over(const DownloadTask& task);

  QUrl rpc_address_;
  ServiceEndpoints endpoints_;
  std::vector<std::optional<DownloadItem>> items_;
  std::size_t next_ = 0;
  QJsonArray results_;
  Done done_;
  std::unique_ptr<Aria2Rpc> rpc_;
  std::unique_ptr<QObject> secret_reading_;
  std::optional<Aria2Answer> gone_;  // why aria2 takes nothing more
};

}  // namespace mirevo::browser
