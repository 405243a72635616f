#include "window_logic/start_arguments.h"

#include "core/charset.h"
#include "links/schemes.h"
#include "window_logic/decode_dispatcher.h"

namespace mirevo {

void take_start_arguments(Session& session, const std::vector<Text>& arguments) {
  if (arguments.empty()) return;
  if (arguments.size() > 1) {
    session.window.show_notice(gbk_from_utf8(" 提示：只能打开一个专用链，启动参数已忽略"));
    return;
  }
  const Text& argument = arguments.front();
  if (scheme_beginning(argument) == nullptr ||
      !take_recognised_link(session, argument)) {
    session.window.show_notice(gbk_from_utf8(" 提示：启动参数不是迅雷、快车、旋风或 RayFile 专用链，已忽略"));
    return;
  }
  decode_link(session);
}

}  // namespace mirevo
