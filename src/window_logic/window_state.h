#pragma once
// What the window's handlers share for the whole run. There is one instance,
// owned by the program with its window; nothing of it is saved between runs.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/text.h"
#include "links/link_reader.h"
#include "links/recognised_link.h"
#include "share/share_resolution.h"
#include "window_logic/window_port.h"

namespace mirevo {

// A box's text as the program last wrote it, and whether the user has edited
// the box since (its widget's text then counts).
struct BoxText {
  Text text;
  bool edited = false;
};

struct DecodedLink {
  Text link;
  Text address;
};

struct WindowState {
  // The input box 编辑框_待转换 and the result box 编辑框_转换后 (shown_boxes.h).
  BoxText input_box;
  BoxText result_box;
  // The recognised prefixes (recognised_link.h), filled once by the main
  // window's creation handler.
  std::vector<Text> scheme_prefixes;
  // The entry of that list that the last successful search found; a search
  // that finds none leaves it as it was.
  std::optional<PrefixEntry> current_scheme;
  // What the program itself last put on the clipboard as a result, or the
  // share page whose login window was last offered: the clipboard watcher
  // does not take it back as new input.
  Text last_seen_text;
  // The address each special link carried, as the link held its bytes, of
  // the decode whose addresses the result box shows: "立即下载" hands the
  // server those bytes without reading the links again.
  std::vector<CarriedAddress> carried_addresses;
  // Each link of that decode that gave an address, with its address: what a
  // hand-over of the address remembers as its link.
  std::vector<DecodedLink> decoded_links;
  // The addresses of the shown result that the download engine took: a
  // press again hands it only the others. A new result starts afresh.
  std::vector<Text> handed_to_engine;
  // The last resolved share page, the service and the login it was fetched
  // with (what its mirrors need too), its mirrors that the radio buttons
  // switch the result box between, and the file facts the status bar shows.
  Text share_page;
  ServiceEndpoints share_service;
  Text share_login;
  ShareMirrors share_mirrors;
  ShareFacts share_facts;
  // From the login button's answer until the try after it has been shown:
  // the window's activation leaves the clipboard alone meanwhile.
  bool login_in_progress = false;
  std::int32_t login_attempts = 0;  // only ever grows within a run
  LoginEntry login;                 // what the login button last handed on
  // Numbers each decode and encode as it starts (see request.h).
  std::uint64_t newest_request = 0;

  const Text& prefix(PrefixEntry entry) const { return scheme_prefixes.at(entry - 1); }
};

}  // namespace mirevo
