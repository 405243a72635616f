#pragma once
// What a share page of the service says, read from its program text.
#include <string_view>

#include "core/text.h"

namespace mirevo {

enum class ShareState {
  expired,  // "该文件的分享到期了": the share ran out
  missing,  // "提取码不存在": no such share, or its owner deleted the file
  guest,    // served to a visitor who is not logged in: file facts, no address query
  served,
  // No share page at all: a proxy's error page, a captive portal, a body that
  // is not the page's text. Neither the markers nor the file facts are there.
  not_share_page,
};

struct SharePage {
  ShareState state = ShareState::guest;
  // Empty for expired, missing and other pages; otherwise as the page writes
  // them, empty where their marker is absent.
  Text file_name;
  Text file_size;
  Text upload_time;
  // Path and query of the download-address request; empty unless served.
  Text query_address;
};

SharePage read_share_page(std::string_view page);

}  // namespace mirevo
