#include "window_logic/download_now.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/shown_text.h"
#include "links/schemes.h"
#include "window_logic/text_lines.h"

namespace mirevo {
namespace {

// Short enough to show whole in the status bar at the default font.
Text no_program_notice() { return shown_text("Notices", " 提示：没有找到打开地址的程序，此地址未打开。"); }

Text count(std::size_t n) { return std::to_string(n); }

void open_one(Session& session, const Text& address, const AddressOpener& open) {
  WindowPort& window = session.window;
  if (!may_be_opened(address)) {
    window.show_notice(refusal_notice());
    return;
  }
  open(address, [&window](bool taken) {
    if (!taken) {
      window.show_notice(no_program_notice());
    } else {
      window.clear_notice(refusal_notice());
    }
  });
}

// One press of several addresses: handed on one after another, in their
// order, and counted once the last opener has answered.
struct Press {
  std::vector<Text> addresses;
  std::size_t next = 0;
  std::size_t handed = 0, unhandled = 0, refused = 0, left_out = 0;
};

void show_count(WindowPort& window, const Press& press) {
  Text notice = with_arguments(shown_text("Notices", " 提示：已把 %1 个地址交给桌面"), {count(press.handed)});
  if (press.unhandled > 0)
    notice += with_arguments(shown_text("Notices", "，%1 个没有程序能打开"), {count(press.unhandled)});
  if (press.refused > 0)
    notice += with_arguments(shown_text("Notices", "，%1 个不是下载地址，未打开"), {count(press.refused)});
  if (press.left_out > 0) {
    notice += with_arguments(shown_text("Notices", "；一次最多打开 %1 个，其余 %2 个未打开"),
                             {count(addresses_per_press), count(press.left_out)});
  }
  window.show_notice(notice + shown_text("Notices", "。"));
}

void hand_on_next(WindowPort& window, const AddressOpener& open, const std::shared_ptr<Press>& press) {
  while (press->next < press->addresses.size() && !may_be_opened(press->addresses[press->next])) {
    ++press->refused;
    ++press->next;
  }
  if (press->next == press->addresses.size()) {
    show_count(window, *press);
    return;
  }
  open(press->addresses[press->next++], [&window, open, press](bool taken) {
    ++(taken ? press->handed : press->unhandled);
    hand_on_next(window, open, press);
  });
}

void open_several(Session& session, const std::vector<Text>& addresses, const AddressOpener& open) {
  const std::size_t opened = std::min(addresses.size(), addresses_per_press);
  const auto press = std::make_shared<Press>();
  press->addresses.assign(addresses.begin(), addresses.begin() + static_cast<std::ptrdiff_t>(opened));
  press->left_out = addresses.size() - opened;
  hand_on_next(session.window, open, press);
}

}  // namespace

Text refusal_notice() {
  return shown_text("Notices", " 提示：只打开下载地址（http、ftp、magnet、ed2k 与专用链），此地址未打开。");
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
