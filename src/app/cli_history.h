#pragma once
// mirevo-cli history: what the window and mirevo-cli download remembered,
// newest first, as lines for people or as JSON for scripts; or all of it
// forgotten.
#include <iosfwd>
#include <string>

#include "history/history_store.h"

namespace mirevo::cli {

struct HistoryOptions {
  std::string search;
  int limit = 20;
  bool json = false;
  bool clear = false;
};

// Returns the exit status.
int run_history(HistoryStore& store, const HistoryOptions& options, std::ostream& out, std::ostream& err);

}  // namespace mirevo::cli
