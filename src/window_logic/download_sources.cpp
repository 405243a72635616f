#include "window_logic/download_sources.h"

#include "links/link_reader.h"
#include "links/recognised_link.h"
#include "share/cookie_file.h"

namespace mirevo {
namespace {

// The bytes the input box's link carried for this address, when one did: the
// server must get them as they are, GBK or UTF-8.
std::optional<Bytes> carried_bytes(const Session& session, const Text& address) {
  for (LinkInText& link : read_links(session.window.input_text())) {
    if (link.address && link.address->program_text() == address) return std::move(link.address->bytes);
  }
  return std::nullopt;
}

// The share page in the input box, when the address is one of its mirrors.
std::optional<Text> share_page_of_mirror(const Session& session, const Text& address) {
  const WindowState& state = session.state;
  const ShareMirrors& mirrors = state.share_mirrors;
  bool is_mirror = false;
  for (const Text* mirror : {&mirrors.telecom, &mirrors.unicom, &mirrors.backup}) {
    is_mirror = is_mirror || (!mirror->empty() && *mirror == address);
  }
  if (!is_mirror) return std::nullopt;
  const Text input = session.window.input_text();
  const auto page = find_recognised_link(state.scheme_prefixes, input);
  if (!page || page->entry != share_page_entry) return std::nullopt;
  return text_from_link(input, *page);
}

}  // namespace

DownloadTask task_for_result_line(const Session& session, const DownloadEngine& engine, const Text& line) {
  if (const auto page = share_page_of_mirror(session, line)) {
    const ShareSource share{*page, session.state.share_facts.file_name, read_cookie_file(engine.cookie_file),
                            engine.service};
    return task_for_mirror(line, share);
  }
  return task_for_address(line, carried_bytes(session, line));
}

}  // namespace mirevo
