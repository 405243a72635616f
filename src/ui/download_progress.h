#pragma once
// What the window shows of the downloads handed to aria2: their progress on
// the status bar while any of them runs, and a notice when one completes or
// fails or aria2 stops answering; an ended download is also told to the
// desktop's notifications.
#include "aria2/download_follower.h"

namespace mirevo {

class DownloadNotifier;
class StatusBar;
class WindowPort;

FollowerEvents progress_in_window(WindowPort& window, StatusBar& status_bar, DownloadNotifier& notifier);

}  // namespace mirevo
