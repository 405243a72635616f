#include "window_logic/start_arguments.h"

#include "core/charset.h"
#include "links/recognised_link.h"
#include "window_logic/decode_dispatcher.h"

namespace mirevo {
namespace {

bool begins_with_special_prefix(const AppState& state, const Text& argument) {
  if (state.scheme_prefixes.size() < fs2you_entry) return false;
  for (std::size_t entry = thunder_entry; entry <= fs2you_entry; ++entry) {
    if (find_in_text(argument, state.prefix(entry), 1, true) == 1) return true;
  }
  return false;
}

}  // namespace

void take_start_arguments(Session& session, const std::vector<Text>& arguments) {
  if (arguments.empty()) return;
  if (arguments.size() > 1) {
    session.window.show_notice(gbk_from_utf8(" 提示：只能打开一个专用链，启动参数已忽略"));
    return;
  }
  const Text& argument = arguments.front();
  if (!begins_with_special_prefix(session.state, argument) ||
      !take_recognised_link(session, argument)) {
    session.window.show_notice(gbk_from_utf8(" 提示：启动参数不是迅雷、快车、旋风或 RayFile 专用链，已忽略"));
    return;
  }
  decode_link(session);
}

}  // namespace mirevo
