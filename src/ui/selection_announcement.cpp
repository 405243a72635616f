#include "ui/selection_announcement.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <memory>

#include "ui/qt_wayland.h"

namespace mirevo {
namespace {

// One round trip under way: what the clipboard announced since it began.
struct RoundTrip {
  QPointer<QClipboard> clipboard;
  QMetaObject::Connection announcements;
  bool announced = false;
  CopyTaken answer;

  ~RoundTrip() { QObject::disconnect(announcements); }
};

void round_trip_done(void* data, wl_callback* callback, uint32_t) {
  wl_callback_destroy(callback);
  const std::unique_ptr<RoundTrip> trip(static_cast<RoundTrip*>(data));
  // Qt drops a copy the compositor cancelled: then it is not ours either.
  if (!trip->clipboard) return;
  const bool owned = trip->clipboard->ownsClipboard();
  const bool taken = trip->announced && owned;
  // Qt would go on serving the dropped copy, blind to what others copy. Its
  // letting go goes with the same serial, which the compositor drops alike.
  if (owned && !taken) trip->clipboard->clear(QClipboard::Clipboard);
  trip->answer(taken);
}

const wl_callback_listener round_trip_listener{round_trip_done};

}  // namespace

bool ask_whether_copy_was_taken(CopyTaken answer) {
  wl_display* display = qt_wayland_display();
  if (display == nullptr) return false;
  auto trip = std::make_unique<RoundTrip>();
  trip->clipboard = QGuiApplication::clipboard();
  trip->answer = std::move(answer);
  // Qt tells of the compositor's selection event as a change of the
  // clipboard; its own change at the copy has been told already.
  trip->announcements = QObject::connect(trip->clipboard, &QClipboard::dataChanged,
                                         [announced = &trip->announced] { *announced = true; });
  // Qt reads its events on the default queue, in order, on this thread: the
  // callback comes after any announcement the copy brought.
  wl_callback* callback = wl_display_sync(display);
  wl_callback_add_listener(callback, &round_trip_listener, trip.release());
  wl_display_flush(display);
  return true;
}

}  // namespace mirevo
