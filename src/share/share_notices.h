#pragma once
// What the resolver tells the user in the status bar, in code page 936, in
// the language of the interface.
#include "core/text.h"

namespace mirevo {

struct ShareNotices {
  Text expired;
  Text missing;
  Text guest;
  Text network_failure;
  Text not_share_page;  // an answer that is no share page of the service
  Text no_mirrors;      // the address query got no answer, or one without mirrors
  // Captions of the three file-fact panes.
  Text file_name;
  Text file_size;
  Text upload_time;
};

ShareNotices share_notices();

}  // namespace mirevo
