#include "window_logic/download_now.h"

#include <string>

#include "core/charset.h"
#include "links/schemes.h"
#include "window_logic/text_lines.h"

namespace mirevo {
namespace {

// Short enough to show whole in the status bar at the default font.
Text no_program_notice() { return gbk_from_utf8(" 提示：没有找到打开地址的程序，此地址未打开。"); }

Text count(std::size_t n) { return std::to_string(n); }

void open_one(Session& session, const Text& address, const AddressOpener& open) {
  WindowPort& window = session.window;
  if (!may_be_opened(address)) {
    window.show_notice(refusal_notice());
  } else if (!open(address)) {
    window.show_notice(no_program_notice());
  } else if (window.status_texts() == std::vector<Text>{refusal_notice()}) {
    window.status_clear();
  }
}

void open_several(Session& session, const std::vector<Text>& addresses, const AddressOpener& open) {
  std::size_t handed = 0, refused = 0, unhandled = 0;
  for (std::size_t i = 0; i < addresses.size() && i < addresses_per_press; ++i) {
    if (!may_be_opened(addresses[i])) {
      ++refused;
    } else if (open(addresses[i])) {
      ++handed;
    } else {
      ++unhandled;
    }
  }
  Text notice = gbk_from_utf8(" 提示：已把 ") + count(handed) + gbk_from_utf8(" 个地址交给桌面");
  if (unhandled > 0) notice += gbk_from_utf8("，") + count(unhandled) + gbk_from_utf8(" 个没有程序能打开");
  if (refused > 0) notice += gbk_from_utf8("，") + count(refused) + gbk_from_utf8(" 个不是下载地址，未打开");
  if (addresses.size() > addresses_per_press) {
    notice += gbk_from_utf8("；一次最多打开 ") + count(addresses_per_press) + gbk_from_utf8(" 个，其余 ") +
              count(addresses.size() - addresses_per_press) + gbk_from_utf8(" 个未打开");
  }
  session.window.show_notice(notice + gbk_from_utf8("。"));
}

}  // namespace

const Text& refusal_notice() {
  static const Text notice =
      gbk_from_utf8(" 提示：只打开下载地址（http、ftp、magnet、ed2k 与专用链），此地址未打开。");
  return notice;
}

void download_now(Session& session, const AddressOpener& open) {
  const Text result = session.window.result_text();
  if (result.empty()) return;
  const std::vector<Text> addresses = non_empty_lines(result);
  if (addresses.size() > 1) {
    open_several(session, addresses, open);
  } else {
    open_one(session, addresses.empty() ? result : addresses.front(), open);
  }
}

}  // namespace mirevo
