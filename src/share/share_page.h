#pragma once
// What a share page of the service says, read from its program text.
#include <string_view>

#include "core/text.h"

namespace mirevo {

enum class ShareState {
  expired,  // "该文件的分享到期了": the share ran out
  missing,  // "提取码不存在": no such share, or its owner deleted the file
  guest,    // served to a visitor who is not logged in: no address query
  served,
};

struct SharePage {
  ShareState state = ShareState::guest;
  // Empty for expired and missing pages; otherwise as the page writes them,
  // empty where their marker is absent.
  Text file_name;
  Text file_size;
  Text upload_time;
  // Path and query of the download-address request; empty unless served.
  Text query_address;
};

SharePage read_share_page(std::string_view page);

}  // namespace mirevo
