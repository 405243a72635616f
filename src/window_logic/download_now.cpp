#include "window_logic/download_now.h"

#include <algorithm>
#include <array>

#include "core/charset.h"

namespace mirevo {
namespace {

constexpr std::array<std::string_view, 7> openable_schemes = {
    "http", "https", "ftp", "thunder", "flashget", "qqdl", "fs2you"};

}  // namespace

bool is_openable_address(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  const Text scheme = ascii_lower(address.substr(0, colon));
  return std::find(openable_schemes.begin(), openable_schemes.end(), scheme) != openable_schemes.end();
}

const Text& refusal_notice() {
  static const Text notice = gbk_from_utf8(" 提示：只打开下载地址（http、ftp 与专用链），此地址未打开。");
  return notice;
}

void download_now(Session& session, const AddressOpener& open) {
  WindowPort& window = session.window;
  const Text address = window.result_text();
  if (address.empty()) return;
  if (!is_openable_address(address)) {
    window.show_notice(refusal_notice());
    return;
  }
  if (!open(address)) {
    window.show_notice(gbk_from_utf8(" 提示：没有找到打开地址的程序，此地址未打开。"));
    return;
  }
  if (window.status_texts() == std::vector<Text>{refusal_notice()}) window.status_clear();
}

}  // namespace mirevo
