/*
 * Settles the redirects of tasks that carry cookies. The state of one task lives in a Settling,
 * shared with the callback of each request, so it lasts from hop to hop. send_hop asks for one
 * address and, on the answer, either calls itself for the next or ends in finish, which decides
 * about the cookies and tells the caller. The overload for several tasks runs the other once per
 * task and counts the answers down.
 */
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

// One task's way from hop to hop.
struct Settling {
  DownloadTask task;
  TaskSettled settled;
  Text cookies;  // "name=value; ..."
  CookieScope scope;
  // The address asked for next; task.uri keeps the first one, which finish falls back on.
  Text url;
  int hops = 0;
};

// `final_url` empty: the redirects could not be followed.
void finish(const std::shared_ptr<Settling>& settling, const Text& final_url) {
  DownloadTask& task = settling->task;
  if (!final_url.empty()) task.uri = final_url;
  if (final_url.empty() || !settling->scope(final_url)) std::erase_if(task.headers, is_cookie_line);
  // Moves the task out, so a Settling can be finished only once.
  settling->settled(std::move(task));
}

void send_hop(const std::shared_ptr<Settling>& settling) {
  const DownloadTask& task = settling->task;
  HttpRequest request{.url = settling->url, .user_agent = task.user_agent};
  if (!task.referer.empty()) request.extra_headers = "Referer: " + task.referer + "\r\n";
  // The scope is asked anew at each hop: a chain that leaves it and comes back carries the cookies
  // again on its return.
  if (settling->scope(settling->url)) request.cookies = settling->cookies;
  // Following inside the client would skip the scope check between hops.
  request.follow_redirects = false;
  request.headers_only = true;
  send_http_request(std::move(request), [settling](HttpRequest& answered, const Bytes&) {
    const int status = response_status(answered.response_headers);
    const std::vector<Text> locations = header_values(answered.response_headers, "location:");
    const Text location = locations.empty() ? Text{} : locations.front();
    if (status == 0) return finish(settling, {});
    // Whatever is no followable redirect, or names no location, ends the chain at the address just
    // asked for.
    if (!is_followable_redirect(status) || location.empty()) return finish(settling, settling->url);
    const Text target = redirect_target(settling->url, location);
    // With a limit of 10, the tenth redirect is still followed and the eleventh gives up.
    if (split_url(target).scheme.empty() || ++settling->hops > most_settling_hops)
      return finish(settling, {});
    settling->url = target;
    send_hop(settling);
  });
}

}  // namespace

void settle_redirects(DownloadTask task, TaskSettled settled) {
  const auto line = std::find_if(task.headers.begin(), task.headers.end(), is_cookie_line);
  if (line == task.headers.end()) return settled(std::move(task));
  // "Cookie: a=1" gives "a=1".
  Text cookies = trim_spaces(std::string_view(*line).substr(line->find(':') + 1));
  // The default scope holds its own copy of the address, as the task is moved away below. It wants
  // the same scheme too, so a redirect from http to https on one host gets no cookies.
  CookieScope scope = task.cookie_scope ? task.cookie_scope : [uri = task.uri](std::string_view url) {
    return cookies_belong_to(url, uri);
  };
  Text url = task.uri;
  send_hop(std::make_shared<Settling>(Settling{std::move(task), std::move(settled), std::move(cookies),
                                               std::move(scope), std::move(url), 0}));
}

void settle_redirects(std::vector<DownloadTask> tasks, TasksSettled settled) {
  struct Settlings {
    std::vector<DownloadTask> tasks;
    std::size_t left;
    TasksSettled settled;
  };
  // The loop below would never call settled for an empty list.
  if (tasks.empty()) return settled({});
  const std::size_t count = tasks.size();
  auto all = std::make_shared<Settlings>(Settlings{std::move(tasks), count, std::move(settled)});
  for (std::size_t i = 0; i < count; ++i) {
    settle_redirects(all->tasks[i], [all, i](DownloadTask task) {
      all->tasks[i] = std::move(task);
      // left starts at the full count, so tasks told at once, inside the loop, cannot bring it to
      // 0 before the last one has started. It has no lock: the answers must come on one thread.
      if (--all->left == 0) all->settled(std::move(all->tasks));
    });
  }
}

}  // namespace mirevo
