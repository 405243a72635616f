#pragma once
// The window's history: its decodes and hand-overs kept in the history file
// while the user wants them remembered, and the end of each download handed
// to aria2. The file is opened at the first need, so that start-up does not
// wait for it; one that cannot be opened is told once, and the window goes
// on without history.
#include <QString>
#include <functional>
#include <memory>

#include "aria2/aria2_engine.h"
#include "history/history_settings.h"
#include "history/history_store.h"
#include "window_logic/history_log.h"

namespace mirevo {

class WindowHistory : public HistoryLog {
 public:
  using Tell = std::function<void(const QString& trouble)>;

  WindowHistory(Tell tell, QString file = history_path(), QString preferences = preferences_path());
  ~WindowHistory() override;

  void remember(const std::vector<Remembered>& entries) override;
  void ended(const EndedTask& task, HistoryOutcome outcome);
  // Asks aria2 how the downloads ended that were still running when an
  // earlier window closed; one still running is followed again.
  void catch_up(Aria2Engine& engine);

  const HistorySettings& settings() const { return settings_; }
  void apply(const HistorySettings& settings);
  HistoryStore& store();

 private:
  Tell tell_;
  QString file_;
  QString preferences_;
  HistorySettings settings_;  // read once: only the history window changes them
  std::unique_ptr<HistoryStore> store_;
};

// The follower's events, each ended download also written to the history.
FollowerEvents remembering_ends(FollowerEvents events, WindowHistory& history);

}  // namespace mirevo
