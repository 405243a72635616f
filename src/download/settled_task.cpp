#include "download/settled_task.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "web/http_request.h"
#include "web/redirect_hop.h"
#include "web/request_headers.h"
#include "web/url.h"

namespace mirevo {
namespace {

bool is_cookie_line(const std::string& header) { return has_header_name(header, "cookie:"); }

// Only where the web layer and the engine read the same host as the scope
// does: an address whose origin is plain (no user information, a port of
// digits only).
bool may_carry_login(std::string_view url, const CookieScope& scope) {
  return !origin_of(url).empty() && scope(url);
}

struct Batch {
  std::vector<DownloadTask> tasks;
  std::size_t unsettled = 0;
  TasksSettled settled;
};

// One task's way from hop to hop; it ends by filling in its task of the batch.
struct Settling {
  std::shared_ptr<Batch> batch;
  std::size_t index = 0;
  Text login;  // the cookie text, "name=value; ..."
  CookieScope scope;
  Text url;
  int hops = 0;

  DownloadTask& task() const { return batch->tasks[index]; }
};

// `final_url` empty: the redirects could not be followed.
void finish(const std::shared_ptr<Settling>& settling, const Text& final_url) {
  DownloadTask& task = settling->task();
  if (!final_url.empty()) task.uri = final_url;
  if (final_url.empty() || !may_carry_login(final_url, settling->scope))
    std::erase_if(task.headers, is_cookie_line);
  Batch& batch = *settling->batch;
  if (--batch.unsettled == 0) batch.settled(std::move(batch.tasks));
}

void send_hop(const std::shared_ptr<Settling>& settling) {
  const DownloadTask& task = settling->task();
  HttpRequest request{.url = settling->url, .user_agent = task.user_agent};
  if (!task.referer.empty()) request.extra_headers = "Referer: " + task.referer + "\r\n";
  if (may_carry_login(settling->url, settling->scope)) request.cookies = settling->login;
  request.follow_redirects = false;
  request.headers_only = true;
  send_http_request(std::move(request), [settling](HttpRequest& answered, const Bytes&) {
    const int status = response_status(answered.response_headers);
    const Text location = location_of(answered.response_headers);
    if (status == 0) return finish(settling, {});
    if (!is_followable_redirect(status) || location.empty()) return finish(settling, settling->url);
    const Text target = redirect_target(settling->url, location);
    if (split_url(target).scheme.empty() || ++settling->hops > most_settling_hops)
      return finish(settling, {});
    settling->url = target;
    send_hop(settling);
  });
}

Text login_of(const DownloadTask& task) {
  const auto line = std::find_if(task.headers.begin(), task.headers.end(), is_cookie_line);
  return trim_spaces(std::string_view(*line).substr(line->find(':') + 1));
}

}  // namespace

bool carries_login(const DownloadTask& task) {
  return std::any_of(task.headers.begin(), task.headers.end(), is_cookie_line);
}

void settle_cookie_tasks(std::vector<DownloadTask> tasks, const CookieScope& scope, TasksSettled settled) {
  const auto batch = std::make_shared<Batch>();
  batch->unsettled = static_cast<std::size_t>(std::count_if(tasks.begin(), tasks.end(), carries_login));
  if (batch->unsettled == 0) return settled(std::move(tasks));
  batch->tasks = std::move(tasks);
  batch->settled = std::move(settled);
  for (std::size_t i = 0; i < batch->tasks.size(); ++i) {
    const DownloadTask& task = batch->tasks[i];
    if (!carries_login(task)) continue;
    send_hop(std::make_shared<Settling>(Settling{batch, i, login_of(task), scope, task.uri, 0}));
  }
}

void settle_login_tasks(std::vector<DownloadTask> tasks, const ServiceEndpoints& service,
                        TasksSettled settled) {
  settle_cookie_tasks(
      std::move(tasks), [service](std::string_view url) { return may_carry_service_cookies(url, service); },
      std::move(settled));
}

}  // namespace mirevo
