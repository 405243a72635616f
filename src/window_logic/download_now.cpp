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

void download_now(Session& session, const AddressOpener& open) {
  const Text address = session.window.result_text();
  if (address.empty()) return;
  if (is_openable_address(address)) {
    open(address);
    return;
  }
  session.window.show_notice(
      gbk_from_utf8(" 提示：只打开 http、https、ftp、thunder、flashget、qqdl、fs2you 地址，此地址未打开。"));
}

}  // namespace mirevo
