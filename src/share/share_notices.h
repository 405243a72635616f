#pragma once
// What the resolver tells the user in the status bar, in code page 936.
#include "core/text.h"

namespace mirevo {

struct ShareNotices {
  Text expired;
  Text missing;
  Text guest;
  Text network_failure;
  // Captions of the three file-fact panes.
  Text file_name;
  Text file_size;
  Text upload_time;
};

const ShareNotices& share_notices();

}  // namespace mirevo
