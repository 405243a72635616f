#pragma once
// What the window remembers of its decodes and hand-overs. The program plugs
// in its history; a session without one remembers nothing.
#include <string>
#include <vector>

#include "core/text.h"

namespace mirevo {

enum class WentTo { window, clipboard, desktop, engine };

struct Remembered {
  Text link;  // as given; empty for an address given as it is
  Text address;
  std::string file_name;  // UTF-8, as the download would name the file
  WentTo where = WentTo::window;
  Text engine_id;  // the engine's id of the download, when it went there
};

class HistoryLog {
 public:
  virtual ~HistoryLog() = default;
  virtual void remember(const std::vector<Remembered>& entries) = 0;
};

}  // namespace mirevo
