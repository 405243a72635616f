#pragma once
// A download engine sends a task's headers to every address a redirect names,
// so a task that carries the service's login is not handed over as it is:
// its redirects are followed here first, hop by hop, the login going only to
// the service's hosts, and the engine gets the address that did not redirect,
// with the login only when that address is the service's too.
#include <functional>
#include <string_view>
#include <vector>

#include "download/download_task.h"
#include "share/service_endpoints.h"

namespace mirevo {

// Hops followed before giving up on an address.
inline constexpr int most_settling_hops = 10;

// Whether the task carries a Cookie header, the one a share mirror's login adds.
bool carries_login(const DownloadTask& task);

using TasksSettled = std::function<void(std::vector<DownloadTask> tasks)>;
// Whether a request to the address may carry the task's cookie.
using CookieScope = std::function<bool(std::string_view url)>;

// Tasks without a login are left as they are. A task with one gets the
// address its redirects end at, asked for with a GET that ends after the
// headers (mirror addresses may be signed for GET alone, so no HEAD), with
// the task's referrer and agent. When the redirects cannot be followed (no
// answer, too many hops, a redirect to anything but http or https) the task
// keeps its address and loses its login: a failed download beats a login
// sent to a stranger. The tasks come back in their order: at once when none
// carries a login, else from the event loop once every one is settled.
void settle_cookie_tasks(std::vector<DownloadTask> tasks, const CookieScope& scope, TasksSettled settled);
// The same for the service's login, whose scope is the service's hosts.
void settle_login_tasks(std::vector<DownloadTask> tasks, const ServiceEndpoints& service,
                        TasksSettled settled);

}  // namespace mirevo
