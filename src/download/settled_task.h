#pragma once
// A download engine sends a task's headers to every address a redirect names,
// so a task that carries cookies is not handed over as it is: its redirects
// are followed here first, hop by hop, the cookies going only where the
// task's scope allows, and the engine gets the address that did not redirect,
// with the cookies only when that address is in scope too.
#include <functional>
#include <vector>

#include "download/download_task.h"

namespace mirevo {

// Hops followed before giving up on an address.
inline constexpr int most_settling_hops = 10;

using TaskSettled = std::function<void(DownloadTask task)>;

// A task without a Cookie header is told at once, as it is. One with it gets
// the address its redirects end at, asked for with a GET that ends after the
// headers (mirror addresses may be signed for GET alone, so no HEAD), with the
// task's referrer and agent; it is told from the event loop. When the
// redirects cannot be followed (no answer, too many hops, a redirect to
// anything but http or https) the task keeps its address and loses its
// cookies: a failed download beats a login sent to a stranger.
void settle_redirects(DownloadTask task, TaskSettled settled);

using TasksSettled = std::function<void(std::vector<DownloadTask> tasks)>;

// Several tasks settled side by side, told once the last is, in their order.
void settle_redirects(std::vector<DownloadTask> tasks, TasksSettled settled);

}  // namespace mirevo
