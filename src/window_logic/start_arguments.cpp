/*
 * Takes the one start argument through a prefix check and then the link decoder; a surplus or
 * unusable argument ends in a notice instead, which lists the kinds of link that the scheme table
 * marks as built.
 */
#include "window_logic/start_arguments.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/charset.h"
#include "core/shown_text.h"
#include "links/schemes.h"
#include "window_logic/decode_dispatcher.h"

namespace mirevo {
namespace {

// "迅雷、快车、旋风或 RayFile ": a Latin name stands apart from the Chinese
// words around it, but not from the list's "、".
std::string kinds_of_link() {
  std::vector<std::string_view> names;
  for (const LinkScheme& scheme : link_schemes()) {
    if (scheme.built) names.push_back(scheme.product_in_chinese);
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    // The empty check comes first because front() must not be called on an empty name.
    const bool latin = !names[i].empty() && !is_lead_byte(static_cast<unsigned char>(names[i].front()));
    if (i > 0) out += last ? "或" : "、";
    // A Latin name in the middle gets no spaces, the first gets one before it, and the last gets
    // one on both sides.
    if (latin && (i == 0 || last)) out += ' ';
    out += names[i];
    if (latin && last) out += ' ';
  }
  return out;
}

}  // namespace

void take_start_arguments(Session& session, const std::vector<Text>& arguments) {
  if (arguments.empty()) return;
  if (arguments.size() > 1) {
    session.window.show_notice(shown_text("Notices", " 提示：只能打开一个专用链，启动参数已忽略"));
    return;
  }
  const Text& argument = arguments.front();
  // The prefix check must stay on the left: when it fails, the argument never reaches the decoder.
  // A decode that returns false gives the same notice.
  if (scheme_beginning(argument) == nullptr || !decode_recognised_link(session, argument))
    session.window.show_notice(with_arguments(shown_text("Notices", " 提示：启动参数不是%1专用链，已忽略"),
                                              {gb18030_from_utf8(Utf8View(kinds_of_link()))}));
}

}  // namespace mirevo
