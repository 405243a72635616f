#pragma once
// "立即下载"'s way to the desktop: gio open, else xdg-open, run without
// waiting for them so that the window keeps answering.
#include <QObject>

#include "window_logic/download_now.h"

namespace mirevo {

// Hands a download address to the desktop's default handler for its scheme,
// byte for byte as the result box shows it. The outcome comes once the opener
// has finished: false when it could not be started or no program takes the
// address. One still running after a few seconds is taken to have handed the
// address over and is stopped. Openers belong to `owner`: those still running
// when it goes are stopped and report nothing.
void open_with_desktop(const Text& address, OpenOutcome outcome, QObject& owner);

}  // namespace mirevo
