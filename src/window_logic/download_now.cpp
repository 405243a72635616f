/*
 * Hands the result box's addresses out for download and sums up the press in one status notice.
 * download_now sorts each line to the engine, the desktop or refusal and keeps the tallies in one
 * shared Press. The engine's answer and the desktop's chain of outcomes fill that in through
 * callbacks, possibly after download_now has returned, and whichever part ends last shows the
 * notice. A single address with no engine chosen goes through open_one instead. Addresses the
 * engine took are kept in the session, so that a later press passes over them.
 */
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

// A hand-over as the history keeps it, with the link the shown decode read
// the address from, when it had one.
Remembered hand_over_of(const Session& session, const Text& address, WentTo where, std::string file_name,
                        Text engine_id = {}) {
  Text link;
  // There is no stop at the first match: when two decoded links carry the same address, the later
  // one is remembered. Without a match the link stays empty.
  for (const DecodedLink& decoded : session.state.decoded_links) {
    if (decoded.address == address) link = decoded.link;
  }
  return {std::move(link), address, std::move(file_name), where, std::move(engine_id)};
}

void remember_desktop(Session& session, const Text& address) {
  remember(session, {hand_over_of(session, address, WentTo::desktop, file_name_of(address))});
}

// One address and no engine: opened, or a notice that says why not.
void open_one(Session& session, const Text& address, const AddressOpener& open) {
  WindowPort& window = session.window;
  if (!may_be_opened(address)) {
    window.show_notice(refusal_notice());
    return;
  }
  // The outcome can arrive after this function has returned, so the callback copies the address;
  // it holds the session by reference, and the session has to outlive it.
  open(address, [&session, address](bool taken) {
    if (!taken) {
      session.window.show_notice(no_program_notice());
    } else {
      session.window.clear_notice(refusal_notice());
      remember_desktop(session, address);
    }
  });
}

// One press of several addresses: the engine's tasks and the desktop's
// addresses run side by side, the desktop's one after another in their order,
// and the press is counted once both parts have answered.
struct Press {
  std::optional<Text> engine_name;       // none: the desktop takes every address
  std::vector<std::size_t> task_places;  // each task's place among the press's addresses, from 1
  EngineHandOver engine;
  std::size_t handed_before = 0;  // the engine took these at an earlier press
  std::vector<Text> for_desktop;
  std::size_t next_for_desktop = 0;
  std::size_t desktop_taken = 0, desktop_unhandled = 0;
  std::size_t refused = 0, left_out = 0;
  // Starts at two even when a part has nothing to do: both report through part_done, so one that
  // finishes early cannot bring out the notice before the other's counts are in.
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
                             {count(desktop_addresses_per_press), count(press.left_out)});
  }
  return notice + shown_text("Notices", "。");
}

// The places of the tasks that did not go, the first few of them: enough
// for the user to find them in the result box.
Text places_not_handed(const Press& press) {
  constexpr std::size_t places_named = 5;
  Text places;
  std::size_t named = 0;
  // Goes on to the sixth failure, which adds no place but raises named to 6; that ends the loop
  // and appends 等. Seven failed tasks at places 1 to 7 give 1 to 5 and then 等, while exactly five
  // leave named at 5 and add nothing.
  for (std::size_t i = 0; i < press.engine.ids.size() && named <= places_named; ++i) {
    if (!press.engine.ids[i].empty() || named++ == places_named) continue;
    places += (places.empty() ? Text() : shown_text("Notices", "、")) + count(press.task_places[i]);
  }
  return with_arguments(shown_text("Notices", "第 %1 个"), {places}) +
         (named > places_named ? shown_text("Notices", "等") : Text());
}

Text engine_press_notice(const Press& press, const Text& engine_name) {
  std::vector<Text> parts;
  const std::size_t handed = press.engine.handed(), not_handed = press.engine.not_handed();
  if (!press.task_places.empty()) {
    // A count of zero handed is left out when failures follow, so a press the engine took nothing
    // of reports only the failures.
    if (handed > 0 || not_handed == 0) {
      parts.push_back(
          with_arguments(shown_text("Notices", "已把 %1 个地址交给 %2"), {count(handed), engine_name}));
    }
    if (not_handed > 0) {
      parts.push_back(with_arguments(shown_text("Notices", "%1 个未交出（%2）：%3"),
                                     {count(not_handed), places_not_handed(press), press.engine.failure}));
    }
  }
  if (press.handed_before > 0) {
    parts.push_back(with_arguments(shown_text("Notices", "%1 个先前已交给 %2，这次没有再交"),
                                   {count(press.handed_before), engine_name}));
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
    parts.push_back(with_arguments(shown_text("Notices", "桌面一次最多打开 %1 个，其余 %2 个未打开"),
                                   {count(desktop_addresses_per_press), count(press.left_out)}));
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

void hand_next_to_desktop(Session& session, const AddressOpener& open, const std::shared_ptr<Press>& press) {
  // The end of the chain, reached at once when no address goes to the desktop.
  if (press->next_for_desktop == press->for_desktop.size()) return part_done(session.window, *press);
  const Text& address = press->for_desktop[press->next_for_desktop++];
  // The next address goes out only from this one's outcome, and the captured press keeps the
  // counts alive in between. An opener that answers before it returns makes these calls nest,
  // which desktop_addresses_per_press bounds.
  open(address, [&session, open, press, address](bool taken) {
    ++(taken ? press->desktop_taken : press->desktop_unhandled);
    if (taken) remember_desktop(session, address);
    hand_next_to_desktop(session, open, press);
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
  // A result with text but no non-empty line goes whole to open_one, where may_be_opened decides
  // on it; with an engine chosen, the same result ends the press without a notice.
  if (!engine.chosen() && addresses.size() <= 1)
    return open_one(session, addresses.empty() ? result : addresses.front(), open);
  if (addresses.empty()) return;

  const auto press = std::make_shared<Press>();
  if (engine.chosen()) press->engine_name = engine.name();

  std::vector<DownloadTask> tasks;
  std::vector<Text>& handed_before = session.state.handed_to_engine;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const Text& address = addresses[i];
    switch (route_in_press(address, engine)) {
      case DownloadRoute::engine:
        // The list grows only by addresses that came back with an engine id, so one the engine did
        // not take becomes a task again at the next press.
        if (std::find(handed_before.begin(), handed_before.end(), address) != handed_before.end()) {
          ++press->handed_before;
        } else {
          tasks.push_back(task_for_result_line(session, address));
          press->task_places.push_back(i + 1);
        }
        break;
      case DownloadRoute::desktop:
        // Only desktop addresses count towards the limit: of 25, the first 20 are handed on and
        // left_out ends at 5.
        if (press->for_desktop.size() < desktop_addresses_per_press) {
          press->for_desktop.push_back(address);
        } else {
          ++press->left_out;
        }
        break;
      case DownloadRoute::refused:
        ++press->refused;
        break;
    }
  }

  if (tasks.empty()) {
    // Stands in for the engine's answer; without it parts_running would stop at 1 and no notice
    // would appear.
    part_done(session.window, *press);
  } else {
    std::vector<std::string> file_names;
    file_names.reserve(tasks.size());
    // Copied before the tasks are moved away, because the history entries are written only when
    // the answer comes.
    for (const DownloadTask& task : tasks) file_names.push_back(task.out);
    engine.hand_over(
        std::move(tasks), [&session, press, addresses, file_names](const EngineHandOver& answer) {
          press->engine = answer;
          std::vector<Remembered> handed;
          for (std::size_t i = 0; i < answer.ids.size(); ++i) {
            if (answer.ids[i].empty()) continue;
            const Text& address = addresses[press->task_places[i] - 1];
            session.state.handed_to_engine.push_back(address);
            handed.push_back(hand_over_of(session, address, WentTo::engine, file_names[i], answer.ids[i]));
          }
          remember(session, handed);
          part_done(session.window, *press);
        });
  }
  hand_next_to_desktop(session, open, press);
}

}  // namespace mirevo
