/*
 * Feeds a start argument into the normal decoding path. A single argument that begins with a known
 * prefix sets the current scheme and the input box, and decode_link then works from the session;
 * anything else, except an empty list, leaves a hint in the status bar.
 */
#include "ui/start_arguments.h"

#include "core/charset.h"
#include "links/decode_dispatcher.h"
#include "links/recognised_link.h"

namespace mirevo {
namespace {

bool begins_with_special_prefix(const std::vector<Text>& prefixes, const Text& argument) {
  // Entries count from 1 and the list from 0, so entry n is prefixes[n - 1]; a shorter list would
  // be read past its end.
  if (prefixes.size() < fs2you_entry) return false;
  for (std::size_t entry = thunder_entry; entry <= fs2you_entry; ++entry) {
    if (find_in_text(argument, prefixes[entry - 1], 1, true) == 1) return true;
  }
  return false;
}

void show_hint(WindowPort& window, const char* utf8) {
  window.status_clear();
  window.status_add_pane(gbk_from_utf8(utf8), -1);
}

}  // namespace

void take_start_arguments(Session& session, const std::vector<Text>& arguments) {
  if (arguments.empty()) return;
  if (arguments.size() > 1) {
    show_hint(session.window, " 提示：只能打开一个专用链，启动参数已忽略");
    return;
  }
  const std::vector<Text>& prefixes = session.state.scheme_prefixes;
  const Text& argument = arguments.front();
  const auto found = begins_with_special_prefix(prefixes, argument) ? find_recognised_link(prefixes, argument)
                                                                    : std::nullopt;
  if (!found) {
    show_hint(session.window, " 提示：启动参数不是迅雷、快车、旋风或 RayFile 专用链，已忽略");
    return;
  }
  session.state.current_scheme = prefixes[found->entry - 1];
  session.window.set_input_text(found->link);
  decode_link(session);
}

}  // namespace mirevo
