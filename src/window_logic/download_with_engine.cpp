/*
 * Splits a press of several addresses between the chosen engine and the desktop and reports both
 * in one notice. The lines are cut to the press limit, routed one by one, and then the engine gets
 * its tasks in a single call while the desktop gets its addresses one at a time. Both sides write
 * into a shared EnginePress that their callbacks keep alive, and the second to finish shows the
 * notice. Without a chosen engine the press is passed on to the overload that takes none.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "core/shown_text.h"
#include "window_logic/download_now.h"
#include "window_logic/download_sources.h"
#include "window_logic/text_lines.h"

namespace mirevo {
namespace {

Text count(std::size_t n) { return std::to_string(n); }

// One press: the engine's part and the desktop's part run side by side, and
// the press is counted once both have answered.
struct EnginePress {
  Text engine_name;
  std::size_t tasks = 0;
  EngineHandOver engine;
  std::vector<Text> for_desktop;
  std::size_t next_for_desktop = 0;
  std::size_t desktop_taken = 0, desktop_unhandled = 0;
  std::size_t refused = 0, left_out = 0;
  int parts_running = 2;
};

Text press_notice(const EnginePress& press) {
  std::vector<Text> parts;
  // With no tasks the engine was not asked, so nothing is said of it, not even a count of zero.
  if (press.tasks > 0) {
    if (press.engine.handed > 0 || press.engine.not_handed == 0) {
      parts.push_back(with_arguments(shown_text("Notices", "已把 %1 个地址交给 %2"),
                                     {count(press.engine.handed), press.engine_name}));
    }
    if (press.engine.not_handed > 0) {
      parts.push_back(with_arguments(shown_text("Notices", "%1 个未交出：%2"),
                                     {count(press.engine.not_handed), press.engine.failure}));
    }
  }
  if (!press.for_desktop.empty()) {
    Text desktop = with_arguments(shown_text("Notices", "%1 不能下载 ed2k 与专用链，%2 个已交给桌面程序"),
                                  {press.engine_name, count(press.desktop_taken)});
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

void part_done(WindowPort& window, EnginePress& press) {
  if (--press.parts_running == 0) window.show_notice(press_notice(press));
}

void hand_next_to_desktop(WindowPort& window, const AddressOpener& open,
                          const std::shared_ptr<EnginePress>& press) {
  if (press->next_for_desktop == press->for_desktop.size()) return part_done(window, *press);
  // The index moves on before the opener runs, so an outcome reported from inside this call
  // already finds the next address. The callback holds the window by reference, and the window
  // must outlive the last outcome.
  open(press->for_desktop[press->next_for_desktop++], [&window, open, press](bool taken) {
    ++(taken ? press->desktop_taken : press->desktop_unhandled);
    hand_next_to_desktop(window, open, press);
  });
}

}  // namespace

void download_now(Session& session, const AddressOpener& open, DownloadEngine& engine) {
  if (!engine.chosen()) return download_now(session, open);
  const Text result = session.window.result_text();
  std::vector<Text> addresses = non_empty_lines(result);
  if (addresses.empty()) return;

  const auto press = std::make_shared<EnginePress>();
  press->engine_name = engine.name();
  // The limit falls on the lines before they are routed, so refused ones use it up too: with a
  // limit of 3, five lines leave left_out at 2 even if one of the first three is refused.
  const std::size_t taken = std::min(addresses.size(), addresses_per_press);
  press->left_out = addresses.size() - taken;
  addresses.resize(taken);

  std::vector<DownloadTask> tasks;
  for (const Text& address : addresses) {
    switch (route_for(address)) {
      case DownloadRoute::engine:
        tasks.push_back(task_for_result_line(session, engine, address));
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
    // The engine's side has nothing to wait for and is counted off here; otherwise the desktop's
    // end would leave parts_running at 1 and the notice unshown.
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
