/*
 * Turns what the window did into history entries and later marks how each download ended. An entry
 * goes in through remember with the engine's id, and its end is filed under the task's id, whether
 * the live follower or catch_up reports it. Each use of the history file goes through store(),
 * which opens it on demand.
 */
#include "ui/window_history.h"

#include "web/program_text.h"

namespace mirevo {
namespace {

HistoryPlace place_of(WentTo where) {
  switch (where) {
    case WentTo::window:
      return HistoryPlace::window;
    case WentTo::clipboard:
      return HistoryPlace::clipboard;
    case WentTo::desktop:
      return HistoryPlace::desktop;
    case WentTo::engine:
      return HistoryPlace::aria2;
  }
  return HistoryPlace::window;
}

}  // namespace

WindowHistory::WindowHistory(Tell tell, QString file, QString preferences)
    : tell_(std::move(tell)),
      file_(std::move(file)),
      preferences_(std::move(preferences)),
      settings_(read_history_settings(preferences_)) {}

WindowHistory::~WindowHistory() = default;

HistoryStore& WindowHistory::store() {
  if (!store_) {
    store_ = std::make_unique<HistoryStore>(file_);
    // A store that failed to open is kept too, so its trouble is told once and not at each call.
    if (!store_->trouble().isEmpty()) tell_(store_->trouble());
    store_->drop_older_than(settings().keep_days);
  }
  return *store_;
}

void WindowHistory::remember(const std::vector<Remembered>& entries) {
  // Tested before store(), so that with remembering off this call does not open the file.
  if (!settings().remember) return;
  std::vector<HistoryEntry> kept;
  for (const Remembered& each : entries) {
    HistoryEntry entry;
    entry.link = to_qstring(each.link);
    entry.address = to_qstring(each.address);
    entry.file_name = QString::fromStdString(each.file_name);
    entry.place = place_of(each.where);
    entry.gid = QString::fromStdString(each.engine_id);
    kept.push_back(std::move(entry));
  }
  store().add(kept);
}

void WindowHistory::ended(const EndedTask& task, HistoryOutcome outcome) {
  store().set_outcome(task.gid, outcome, task.reason, task.path);
}

void WindowHistory::catch_up(Aria2Engine& engine) {
  if (!engine.chosen()) return;
  // The callback holds this object, so the history must outlive the engine's pending answers.
  for (const HistoryEntry& entry : store().waiting_for_outcome()) {
    engine.catch_up(entry.gid, entry.file_name.isEmpty() ? entry.address : entry.file_name,
                    [this](const EndedTask& task, bool completed) {
                      ended(task, completed ? HistoryOutcome::completed : HistoryOutcome::failed);
                    });
  }
}

void WindowHistory::apply(const HistorySettings& settings) {
  settings_ = settings;
  write_history_settings(settings, preferences_);
  // A shorter keeping time takes effect at once, not at the next start.
  store().drop_older_than(settings.keep_days);
}

FollowerEvents remembering_ends(FollowerEvents events, WindowHistory& history) {
  // The old handler is copied into the new one before being replaced, and runs after the history
  // is written.
  events.completed = [&history, shown = events.completed](const EndedTask& task) {
    history.ended(task, HistoryOutcome::completed);
    if (shown) shown(task);
  };
  events.failed = [&history, shown = events.failed](const EndedTask& task) {
    history.ended(task, HistoryOutcome::failed);
    if (shown) shown(task);
  };
  return events;
}

}  // namespace mirevo
