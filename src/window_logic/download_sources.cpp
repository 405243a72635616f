#include "window_logic/download_sources.h"

namespace mirevo {
namespace {

// The bytes the decode's link carried for this address, when one did: the
// server must get them as they are, GBK or UTF-8.
std::optional<Bytes> carried_bytes(const WindowState& state, const Text& address) {
  for (const CarriedAddress& carried : state.carried_addresses) {
    if (carried.program_text() == address) return carried.bytes;
  }
  return std::nullopt;
}

// The share page whose mirror the address is, when it is one.
std::optional<Text> share_page_of_mirror(const WindowState& state, const Text& address) {
  const ShareMirrors& mirrors = state.share_mirrors;
  for (const Text* mirror : {&mirrors.telecom, &mirrors.unicom, &mirrors.backup}) {
    if (!mirror->empty() && *mirror == address && !state.share_page.empty()) return state.share_page;
  }
  return std::nullopt;
}

}  // namespace

DownloadTask task_for_result_line(const Session& session, const Text& line) {
  if (const auto page = share_page_of_mirror(session.state, line)) {
    const WindowState& state = session.state;
    const ShareSource share{*page, state.share_facts.file_name, state.share_login, state.share_service};
    return task_for_mirror(line, share);
  }
  return task_for_address(line, carried_bytes(session.state, line));
}

}  // namespace mirevo
