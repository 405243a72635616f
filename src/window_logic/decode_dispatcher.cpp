#include "window_logic/decode_dispatcher.h"

#include <algorithm>
#include <optional>

#include "core/shown_text.h"
#include "download/download_task.h"
#include "links/link_reader.h"
#include "links/recognised_link.h"
#include "links/schemes.h"
#include "window_logic/off_loop.h"
#include "window_logic/shown_boxes.h"
#include "window_logic/text_lines.h"

namespace mirevo {
namespace {

// The balloon's stem points at this offset from the window's outer top-left corner.
constexpr int balloon_dx = 133;
constexpr int balloon_dy = 116;

// What a decode reads, copied from the window when it starts.
struct DecodeQuestion {
  std::vector<Text> prefixes;
  std::optional<PrefixEntry> scheme;    // the current scheme
  Text text;                            // the input box's text, or the text a link came in
  std::optional<RecognisedLink> found;  // the link taken from that text, when already found
  bool search_input;                    // monitoring is off: the input's own link counts
};

// What it found: the scheme and input box text when a link was taken, and the
// addresses when the scheme is a special link's.
struct DecodeAnswer {
  std::optional<PrefixEntry> scheme;
  std::optional<Text> input;
  std::optional<Text> result;
  std::vector<CarriedAddress> carried;  // what the result's links carried
  std::vector<DecodedLink> decoded;     // the links that gave an address, on one line each
  bool address_missing = false;         // a link of the text holds no address
};

// The special links' entries come first in the prefix list, in the order of the scheme table.
const LinkScheme* special_scheme(std::optional<PrefixEntry> entry) {
  if (!entry || *entry > link_schemes().size()) return nullptr;
  return &link_schemes()[*entry - 1];
}

// One line of the result for each link of `text`, its address or nothing.
void take_addresses(std::string_view text, const std::vector<LinkInText>& links, DecodeAnswer& answer) {
  const std::vector<Text> addresses = address_texts(links);
  answer.result = join_lines(addresses);
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (links[i].address) {
      answer.carried.push_back(*links[i].address);
      answer.decoded.push_back({link_on_one_line(text, links[i]), addresses[i]});
    } else {
      answer.address_missing = true;
    }
  }
}

// The input box gets the link taken: a special link with every special link
// after it, one per line in their order, each read once for its line and its
// address; any other link from its prefix to the end of the text.
void take_link(std::string_view text, const RecognisedLink& found, DecodeAnswer& answer) {
  answer.scheme = found.entry;
  if (!found.is_special()) {
    answer.input = text_from_link(text, found);
    return;
  }
  const std::string_view from_link = text.substr(found.at);
  const std::vector<LinkInText> links = read_links(from_link);
  std::vector<Text> lines;
  lines.reserve(links.size());
  for (const LinkInText& link : links) lines.push_back(link_on_one_line(from_link, link));
  answer.input = join_lines(lines);
  take_addresses(from_link, links, answer);
}

// Runs off the event loop for a long text: it touches nothing but the question.
DecodeAnswer read_question(const DecodeQuestion& question) {
  DecodeAnswer answer;
  std::optional<RecognisedLink> found = question.found;
  if (!found && question.search_input) found = find_recognised_link(question.prefixes, question.text);
  if (found) {
    take_link(question.text, *found, answer);
  } else if (const LinkScheme* special = special_scheme(question.scheme)) {
    const std::vector<LinkInText> links = read_links(question.text);
    take_addresses(question.text, links, answer);
    // A text without any prefix goes to the scheme found last, as it always did.
    if (links.empty()) answer.result = address_in_link(*special, question.text);
    answer.address_missing |= answer.result->empty();
  }
  return answer;
}

// A link that holds no address leaves its line of the result empty; the bar
// says why until a decode gives every link its address.
void show_whether_an_address_is_missing(WindowPort& window, bool missing) {
  const Text notice = shown_text("Notices", " 提示：这个链接里没有下载地址。");
  if (missing) {
    window.show_notice(notice);
  } else {
    window.clear_notice(notice);
  }
}

void remember_decode(Session& session, const std::vector<DecodedLink>& decoded) {
  const bool copied = session.window.auto_copy_ticked();
  std::vector<Remembered> entries;
  entries.reserve(decoded.size());
  for (const DecodedLink& link : decoded) {
    entries.push_back({link.link,
                       link.address,
                       file_name_of(link.address),
                       copied ? WentTo::clipboard : WentTo::window,
                       {}});
  }
  remember(session, entries);
}

void show_encode_hint(WindowPort& window) {
  const ScreenPoint corner = window.window_position();
  window.show_balloon({corner.x + balloon_dx, corner.y + balloon_dy},
                      shown_text("Notices", "选择相应按钮转化为专用链"));
}

// The scheme's action, then the copy of the result when the action allows it,
// then `then`.
void run_scheme_action(Session& session, const Request& request, const DecodeAnswer& answer,
                       const AfterDecode& then) {
  const std::optional<PrefixEntry> scheme = session.state.current_scheme;
  WindowPort& window = session.window;
  auto finish = [&session, request, then](bool copy) {
    if (copy) copy_result_if_asked(session);
    if (then) then(request);
  };
  if (answer.result) {
    show_result(session, *answer.result);
    session.state.carried_addresses = answer.carried;
    session.state.decoded_links = answer.decoded;
    show_whether_an_address_is_missing(window, answer.address_missing);
    finish(true);
    remember_decode(session, answer.decoded);
  } else if (scheme != share_page_entry) {
    // An ordinary address: the result box holds an earlier result, not this
    // address's, and copying it would replace what the user just copied.
    const bool ordinary = scheme == http_entry || scheme == ftp_entry;
    if (ordinary) show_encode_hint(window);
    finish(!ordinary);
  } else if (session.resolve_share_page) {
    session.resolve_share_page(session, request, answer.input.value_or(input_of(session)), finish);
  } else {
    window.show_notice(shown_text("Notices", " 提示：本版本暂不能解析分享页地址..."));
    finish(false);
  }
}

void show_answer(Session& session, const Request& request, const DecodeAnswer& answer,
                 const AfterDecode& then) {
  if (answer.scheme) session.state.current_scheme = *answer.scheme;
  if (answer.input) show_input(session, *answer.input);
  run_scheme_action(session, request, answer, then);
}

// The decode button's work, as one request; the answer of a request that a
// newer one overtook is dropped.
void decode_as_request(Session& session, Text text, std::optional<RecognisedLink> found, AfterDecode then) {
  const Request request(session.state);
  const std::size_t size = text.size();
  DecodeQuestion question{session.state.scheme_prefixes, session.state.current_scheme, std::move(text), found,
                          !session.window.monitor_ticked()};
  read_then<DecodeAnswer>(
      session.window, size, [question = std::move(question)] { return read_question(question); },
      [&session, request, then = std::move(then)](DecodeAnswer& answer) {
        if (!request.superseded()) show_answer(session, request, answer, then);
      });
}

}  // namespace

void copy_result_if_asked(Session& session) {
  const Text& result = result_of(session);
  if (result.empty() || !session.window.auto_copy_ticked()) return;
  session.window.set_clipboard_text(result);
  session.state.last_seen_text = result;
}

void decode_link(Session& session) { decode_as_request(session, input_of(session), {}, {}); }

bool decode_recognised_link(Session& session, std::string_view text, AfterDecode then) {
  const auto found = find_recognised_link(session.state.scheme_prefixes, text);
  if (!found) return false;
  decode_as_request(session, Text(text), found, std::move(then));
  return true;
}

}  // namespace mirevo
