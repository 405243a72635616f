#pragma once
// What the window knows about where the result box's addresses came from,
// turned into download tasks: the bytes a decoded link carried, or the share
// page a mirror belongs to with its login.
#include <optional>
#include <vector>

#include "download/download_task.h"
#include "window_logic/session.h"

namespace mirevo {

// The task for one line of the result box.
DownloadTask task_for_result_line(const Session& session, const Text& line);

}  // namespace mirevo
