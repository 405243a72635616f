#include "window_logic/download_now.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/shown_text.h"
#include "links/schemes.h"
#include "window_logic/download_sources.h"
#include "window_logic/shown_boxes.h"
#include "window_logic/text_lines.h"

namespace mirevo {
namespace {

// Short enough to show whole in the status bar at the default font.
Text no_program_notice() { return shown_text("Notices", " 提示：没有找到打开地址的程序，此地址未打开。"); }

Text count(std::size_t n) { return std::to_string(n); }

// One address and no engine: opened, or a notice that says why not.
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

// One press of several addresses: the engine's tasks and the desktop's
// addresses run side by side, the desktop's one after another in their order,
// and the press is counted once both parts have answered.
struct Press {
  std::optional<Text> engine_name;  // none: the desktop takes every address
  std::size_t tasks = 0;
  EngineHandOver engine;
  std::vector<Text> for_desktop;
  std::size_t next_for_desktop = 0;
  std::size_t desktop_taken = 0, desktop_unhandled = 0;
  std::size_t refused = 0, left_out = 0;
  int parts_running = 2;
};

Text desktop_press_notice(const Press& press) {
  Text notice =
      with_arguments(shown_text("Notices", " 提示：已把 %1 个地址交给桌面"), {count(press.desktop_taken)});
  if (press.desktop_unhandled > 0)
    notice +=
        with_arguments(shown_text("Notices", "，%1 个没有程序能打开"), {count(press.desktop_unhandled)});
  if (press.refused > 0)
    notice += with_arguments(shown_text("Notices", "，%1 个不是下载地址，未打开"), {count(press.refused)});
  if (press.left_out > 0) {
    notice += with_arguments(shown_text("Notices", "；一次最多打开 %1 个，其余 %2 个未打开"),
                             {count(addresses_per_press), count(press.left_out)});
  }
  return notice + shown_text("Notices", "。");
}

Text engine_press_notice(const Press& press, const Text& engine_name) {
  std::vector<Text> parts;
  if (press.tasks > 0) {
    if (press.engine.handed > 0 || press.engine.not_handed == 0) {
      parts.push_back(with_arguments(shown_text("Notices", "已把 %1 个地址交给 %2"),
                                     {count(press.engine.handed), engine_name}));
    }
    if (press.engine.not_handed > 0) {
      parts.push_back(with_arguments(shown_text("Notices", "%1 个未交出：%2"),
                                     {count(press.engine.not_handed), press.engine.failure}));
    }
  }
  if (!press.for_desktop.empty()) {
    Text desktop = with_arguments(shown_text("Notices", "%1 不能下载 ed2k 与专用链，%2 个已交给桌面程序"),
                                  {engine_name, count(press.desktop_taken)});
    if (press.desktop_unhandled > 0) {
      desktop +=
          with_arguments(shown_text("Notices", "，%1 个没有程序能打开"), {count(press.desktop_unhandled)});
    }
    parts.push_back(desktop);
  }
  if (press.refused > 0)
    parts.push_back(
        with_arguments(shown_text("Notices", "%1 个不是下载地址，未打开"), {count(press.refused)}));
  if (press.left_out > 0) {
    parts.push_back(with_arguments(shown_text("Notices", "一次最多交出 %1 个，其余 %2 个未交出"),
                                   {count(addresses_per_press), count(press.left_out)}));
  }
  Text notice = shown_text("Notices", " 提示：");
  for (std::size_t i = 0; i < parts.size(); ++i)
    notice += (i == 0 ? Text() : shown_text("Notices", "；")) + parts[i];
  return notice + shown_text("Notices", "。");
}

void part_done(WindowPort& window, Press& press) {
  if (--press.parts_running > 0) return;
  window.show_notice(press.engine_name ? engine_press_notice(press, *press.engine_name)
                                       : desktop_press_notice(press));
}

void hand_next_to_desktop(WindowPort& window, const AddressOpener& open,
                          const std::shared_ptr<Press>& press) {
  if (press->next_for_desktop == press->for_desktop.size()) return part_done(window, *press);
  open(press->for_desktop[press->next_for_desktop++], [&window, open, press](bool taken) {
    ++(taken ? press->desktop_taken : press->desktop_unhandled);
    hand_next_to_desktop(window, open, press);
  });
}

// Where the address goes in this press: without an engine, the desktop takes
// every download address.
DownloadRoute route_in_press(const Text& address, const DownloadEngine& engine) {
  if (engine.chosen()) return route_for(address);
  return may_be_opened(address) ? DownloadRoute::desktop : DownloadRoute::refused;
}

}  // namespace

Text refusal_notice() {
  return shown_text("Notices", " 提示：只打开下载地址（http、ftp、magnet、ed2k 与专用链），此地址未打开。");
}

void download_now(Session& session, const AddressOpener& open, DownloadEngine& engine) {
  const Text result = result_of(session);
  if (result.empty()) return;
  std::vector<Text> addresses = non_empty_lines(result);
  if (!engine.chosen() && addresses.size() <= 1)
    return open_one(session, addresses.empty() ? result : addresses.front(), open);
  if (addresses.empty()) return;

  const auto press = std::make_shared<Press>();
  if (engine.chosen()) press->engine_name = engine.name();
  const std::size_t taken = std::min(addresses.size(), addresses_per_press);
  press->left_out = addresses.size() - taken;
  addresses.resize(taken);

  std::vector<DownloadTask> tasks;
  for (const Text& address : addresses) {
    switch (route_in_press(address, engine)) {
      case DownloadRoute::engine:
        tasks.push_back(task_for_result_line(session, address));
        break;
      case DownloadRoute::desktop:
        press->for_desktop.push_back(address);
        break;
      case DownloadRoute::refused:
        ++press->refused;
        break;
    }
  }
  press->tasks = tasks.size();

  WindowPort& window = session.window;
  if (tasks.empty()) {
    part_done(window, *press);
  } else {
    engine.hand_over(std::move(tasks), [&window, press](const EngineHandOver& answer) {
      press->engine = answer;
      part_done(window, *press);
    });
  }
  hand_next_to_desktop(window, open, press);
}

}  // namespace mirevo
