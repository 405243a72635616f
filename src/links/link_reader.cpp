#include "links/link_reader.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "links/base64.h"
#include "links/base64_tables.h"
#include "links/escapes.h"
#include "links/payload_code_page.h"

namespace mirevo {
namespace {

constexpr std::string_view ed2k_marker = "|mhts|";
constexpr std::string_view ed2k_head = "ed2k://|file|";

// Joining broken payloads costs one trial decode per candidate; past this
// many pieces only "all of them" and "the first alone" are tried.
constexpr std::size_t tried_joins_limit = 16;

unsigned char byte_at(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

bool is_standard_base64(char c) {
  return base64_detail::sextet_of[static_cast<unsigned char>(c)] != base64_detail::not_in_alphabet;
}

// One character of a payload as written, turned into the standard alphabet.
struct PayloadChar {
  char value = 0;
  std::size_t length = 0;  // 0: no payload character there
};

// One character of a payload as the standard alphabet spells it: URL-safe
// letters, percent escapes and numeric entities turned back.
PayloadChar payload_char_at(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (is_standard_base64(c) || c == '=') return {c, 1};
  if (c == '-') return {'+', 1};
  if (c == '_') return {'/', 1};
  if (c == '%' && at + 2 < text.size()) {
    const int high = hex_value(text[at + 1]);
    const int low = hex_value(text[at + 2]);
    const int value = high * 16 + low;
    if (high >= 0 && low >= 0 && (value == '+' || value == '/' || value == '='))
      return {static_cast<char>(value), 3};
  }
  if (c == '&') {
    const CharacterReference reference = numeric_reference_at(text, at);
    const auto value = static_cast<char>(reference.code_point);
    if (reference.code_point < 0x80 && (is_standard_base64(value) || value == '='))
      return {value, reference.length};
  }
  return {};
}

// Where the run of standard Base64 characters from `at` ends, looked at four
// bytes at a time.
std::size_t plain_run_end(std::string_view text, std::size_t at) {
  const auto value = [&](std::size_t i) { return base64_detail::sextet_of[byte_at(text, i)]; };
  static_assert(base64_detail::not_in_alphabet & 0x80, "one high bit tells a byte outside the alphabet");
  while (at + 4 <= text.size() && ((value(at) | value(at + 1) | value(at + 2) | value(at + 3)) & 0x80) == 0)
    at += 4;
  while (at < text.size() && is_standard_base64(text[at])) ++at;
  return at;
}

// Space, tab, CR, LF and the full-width space: how many bytes, or 0.
std::size_t break_at(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
  if (text.substr(at, 2) == "\xA1\xA1") return 2;
  return 0;
}

std::size_t breaks_end(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    const std::size_t length = break_at(text, at);
    if (length == 0) break;
    at += length;
  }
  return at;
}

// A form decoder turns each "+" into a space: a gap of spaces alone may be
// "+" signs. Any other gap is a line break or a chat program's wrapping.
void append_gap(std::string& out, std::string_view gap, bool spaces_are_plus) {
  if (spaces_are_plus && !gap.empty() && gap.find_first_not_of(' ') == std::string_view::npos)
    out.append(gap.size(), '+');
}

bool ends_a_scheme_name(std::string_view text, std::size_t at) {
  return at < text.size() && (text[at] == ':' || starts_with_ignoring_case(text.substr(at), "%3A"));
}

// The payload as found: its pieces joined, with where each piece ends in the
// joined text and where it starts and ends in the link's text. A piece ends
// at a gap of spaces or line breaks, or after padding that more Base64
// follows (blocks encoded one by one and glued together).
struct Pieces {
  std::string joined;
  std::vector<std::size_t> joined_ends;
  std::vector<std::size_t> text_starts;
  std::vector<std::size_t> text_ends;
  bool padded = false;
};

// Reads one run of payload characters into `pieces.joined`; returns where it stopped.
std::size_t read_run(std::string_view text, std::size_t at, Pieces& pieces) {
  while (at < text.size()) {
    // Nearly every payload is a plain run of the standard alphabet: take it whole.
    if (!pieces.padded) {
      const std::size_t plain_end = plain_run_end(text, at);
      pieces.joined.append(text.substr(at, plain_end - at));
      at = plain_end;
      if (at == text.size()) break;
    }
    const PayloadChar next = payload_char_at(text, at);
    if (next.length == 0 || (pieces.padded && next.value != '=')) break;
    pieces.padded |= next.value == '=';
    pieces.joined += next.value;
    at += next.length;
  }
  return at;
}

// Kept per thread: reading a link then allocates nothing for its pieces.
const Pieces& read_pieces(std::string_view text) {
  thread_local Pieces pieces;
  pieces.joined.clear();
  pieces.joined_ends.clear();
  pieces.text_starts.clear();
  pieces.text_ends.clear();
  pieces.padded = false;
  for (std::size_t start = 0;;) {
    const std::size_t joined_before = pieces.joined.size();
    const std::size_t end = read_run(text, start, pieces);
    // Nothing to join, or the word is the scheme of the next link or address.
    if (!pieces.text_ends.empty() && (end == start || ends_a_scheme_name(text, end))) {
      pieces.joined.resize(joined_before);
      break;
    }
    pieces.joined_ends.push_back(pieces.joined.size());
    pieces.text_starts.push_back(start);
    pieces.text_ends.push_back(end);
    if (pieces.padded) {
      // Only Base64 glued to the padding goes on: a gap ends the payload.
      pieces.padded = false;
      start = end;
    } else {
      start = breaks_end(text, end);
      if (start == end) break;
    }
  }
  return pieces;
}

// The decoded text ends at its first zero byte.
void end_at_zero_byte(Bytes& decoded) { decoded.resize(std::min(decoded.find('\0'), decoded.size())); }

// Decoded block by block where padding stands inside, and ended at the first
// zero byte, as the decoded text is. A payload is gathered from Base64
// characters and padding only.
Bytes decoded_payload(std::string_view payload) {
  Bytes decoded;
  for (std::size_t pad = payload.find('='); pad != std::string_view::npos; pad = payload.find('=')) {
    const std::size_t block_end = payload.find_first_not_of('=', pad);
    if (block_end == std::string_view::npos) break;  // padding only at the end: one block
    decoded += base64_decode_gathered(payload.substr(0, block_end));
    payload.remove_prefix(block_end);
  }
  if (decoded.empty()) {
    decoded = base64_decode_gathered(payload);  // one block, as nearly every payload is: no copy
  } else {
    decoded += base64_decode_gathered(payload);
  }
  end_at_zero_byte(decoded);
  return decoded;
}

// The address inside its scheme's wrapper, which is cut off only where it
// stands whole. A decoded text without the wrapper is taken whole when it is
// itself an address a download manager takes (several generators leave the
// wrapper out), and holds none otherwise.
std::optional<std::string_view> unwrapped(const Wrapper& wrapper, std::string_view decoded) {
  if (wrapper.empty()) return decoded;
  const bool opened = decoded.starts_with(wrapper.opening);
  bool closed = false;
  for (const std::string_view closing : {wrapper.closing, wrapper.closing_also}) {
    if (closing.empty() || !decoded.ends_with(closing)) continue;
    closed = true;
    if (opened && decoded.size() >= wrapper.opening.size() + closing.size())
      return decoded.substr(wrapper.opening.size(), decoded.size() - wrapper.opening.size() - closing.size());
  }
  if (closed && !opened && wrapper.closing_ends_no_address) return std::nullopt;
  if (may_be_opened(decoded)) return decoded;
  return std::nullopt;
}

// Whether a payload candidate gives what its scheme promises: an address,
// and one that is clean text.
bool unwraps(const Wrapper& wrapper, std::string_view payload) {
  const Bytes decoded = decoded_payload(payload);
  const auto address = unwrapped(wrapper, decoded);
  return address && is_clean_text(*address);
}

struct Chosen {
  std::string_view payload;
  std::size_t text_end;
  bool spaces_are_plus = false;
};

// The first `taken` pieces with their gaps of spaces read as "+" signs, or
// nullopt when no such gap stands between them.
std::optional<std::string_view> joined_with_plus(std::string_view text, const Pieces& pieces,
                                                 std::size_t taken) {
  thread_local std::string out;
  out.clear();
  std::size_t joined_start = 0;
  for (std::size_t i = 0; i < taken; ++i) {
    if (i > 0)
      append_gap(out, text.substr(pieces.text_ends[i - 1], pieces.text_starts[i] - pieces.text_ends[i - 1]),
                 true);
    out.append(pieces.joined, joined_start, pieces.joined_ends[i] - joined_start);
    joined_start = pieces.joined_ends[i];
  }
  if (out.size() == joined_start) return std::nullopt;
  return out;
}

Chosen choose_payload(const Wrapper& wrapper, std::string_view text, const Pieces& pieces) {
  const std::string_view joined = pieces.joined;
  std::size_t count = pieces.joined_ends.size();
  const auto candidate = [&](std::size_t pieces_taken) {
    return Chosen{joined.substr(0, pieces.joined_ends[pieces_taken - 1]), pieces.text_ends[pieces_taken - 1]};
  };
  Chosen chosen = candidate(1);
  for (std::size_t taken = count; taken > 1; --taken) {
    if (count > tried_joins_limit && taken != count) break;
    if (unwraps(wrapper, candidate(taken).payload)) {
      chosen = candidate(taken);
      break;
    }
    const auto with_plus = joined_with_plus(text, pieces, taken);
    if (with_plus && unwraps(wrapper, *with_plus)) {
      chosen = {*with_plus, pieces.text_ends[taken - 1], true};
      break;
    }
  }
  // A browser adds "/" to what it takes for an address.
  if (chosen.payload.ends_with('/') && !unwraps(wrapper, chosen.payload) &&
      unwraps(wrapper, chosen.payload.substr(0, chosen.payload.size() - 1))) {
    chosen.payload.remove_suffix(1);
    --chosen.text_end;
  }
  return chosen;
}

bool names_its_scheme(std::string_view address) {
  if (address.empty() || !std::isalpha(byte_at(address, 0))) return false;
  const std::size_t colon = address.find("://");
  return colon != std::string_view::npos &&
         std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
         });
}

// The address ends at the first bar from position 11 on; what follows is the
// file's name and size. The link usually leaves out the address's scheme.
Bytes rayfile_address(std::string_view decoded) {
  constexpr std::size_t bar_search_start = 10;
  std::size_t bar = std::string_view::npos;
  if (code_page_of(decoded) == CodePage::utf8) {
    bar = decoded.find('|', bar_search_start);  // no UTF-8 sequence holds an ASCII byte
  } else {
    const int position = find_in_text(decoded, "|", static_cast<int>(bar_search_start) + 1);
    if (position != -1) bar = static_cast<std::size_t>(position - 1);
  }
  if (bar == std::string_view::npos) return Bytes(decoded);
  const std::string_view address = decoded.substr(0, bar);
  if (names_its_scheme(address)) return Bytes(address);
  return "Http://" + Bytes(address);
}

// "&2011" after a FlashGet payload, whatever the digits; "&amp;" for the "&"
// in a link copied from a page's source.
std::size_t tail_length(std::string_view rest) {
  std::size_t at = 0;
  if (rest.starts_with("&amp;")) {
    at = 5;
  } else if (rest.starts_with('&')) {
    at = 1;
  } else {
    return 0;
  }
  std::size_t digits = at;
  while (digits < rest.size() && std::isdigit(byte_at(rest, digits))) ++digits;
  return digits > at ? digits : 0;
}

ReadLink read_ed2k_form(std::string_view rest) {
  if (!starts_with_ignoring_case(rest, ed2k_marker)) return {"", 0};
  std::size_t at = ed2k_marker.size();
  Pieces name;
  at = read_run(rest, at, name);
  // The name ends at a bar: a space inside it is a "+" a form decoder changed.
  while (at < rest.size() && rest[at] == ' ') {
    const std::size_t after = std::min(rest.find_first_not_of(' ', at), rest.size());
    const std::size_t joined_before = name.joined.size();
    append_gap(name.joined, rest.substr(at, after - at), true);
    const std::size_t end = read_run(rest, after, name);
    if (end == after) {
      name.joined.resize(joined_before);
      break;
    }
    at = end;
  }
  const auto field = [&](auto accepts) -> std::optional<std::string_view> {
    if (at >= rest.size() || rest[at] != '|') return std::nullopt;
    const std::size_t start = ++at;
    while (at < rest.size() && accepts(byte_at(rest, at))) ++at;
    if (at == start) return std::nullopt;
    return rest.substr(start, at - start);
  };
  const auto size = field([](unsigned char c) { return std::isdigit(c) != 0; });
  const auto hash = size ? field([](unsigned char c) { return std::isxdigit(c) != 0; }) : std::nullopt;
  if (!hash || at >= rest.size() || rest[at] != '|') return {"", 0};
  ++at;
  if (at < rest.size() && rest[at] == '/') ++at;
  Bytes address(ed2k_head);
  address += decoded_payload(name.joined);
  address.append("|").append(*size).append("|").append(*hash).append("|/");
  return {address, at};
}

}  // namespace

ReadLink read_link(const LinkScheme& scheme, std::string_view after_prefix) {
  if (scheme.form == PayloadForm::ed2k) return read_ed2k_form(after_prefix);
  // Nearly every link is plain Base64 to the end of the text, padded at most
  // in its last group: it is decoded and checked in one pass, with no piece
  // gathered or join tried. One that ends in "/" is left to the full reading,
  // which weighs a browser's "/".
  std::optional<Bytes> plain;
  if (!after_prefix.empty() && !after_prefix.ends_with('/')) plain = base64_decode_plain(after_prefix);
  const Chosen chosen = plain ? Chosen{after_prefix, after_prefix.size()}
                              : choose_payload(scheme.wrapper, after_prefix, read_pieces(after_prefix));
  std::size_t length = chosen.text_end;
  if (!scheme.tail.empty()) length += tail_length(after_prefix.substr(length));

  Bytes address;
  if (plain) {
    address = *std::move(plain);
    end_at_zero_byte(address);
  } else {
    address = decoded_payload(chosen.payload);
  }
  if (const auto inside = unwrapped(scheme.wrapper, address)) {
    const auto head = static_cast<std::size_t>(inside->data() - address.data());
    address.resize(head + inside->size());
    address.erase(0, head);
  } else {
    address.clear();
  }
  turn_references_back(address);
  undo_whole_escape(address);
  if (scheme.form == PayloadForm::rayfile) address = rayfile_address(address);
  return {std::move(address), length, chosen.spaces_are_plus};
}

namespace {

// The address a link carried, or the one carried by the link it is, and so
// on; none when what is left is not clean text. Given `utf8`, the address is
// appended to it in UTF-8.
std::optional<CarriedAddress> followed_inward(Bytes address, std::string* utf8) {
  for (int level = 1; level < nesting_limit; ++level) {
    const LinkScheme* inner = scheme_beginning(address);
    if (inner == nullptr) break;
    const std::string_view rest = std::string_view(address).substr(inner->prefix.size());
    ReadLink read = read_link(*inner, rest);
    // A link with more after it is an address that mentions one.
    if (read.length != rest.size()) break;
    address = std::move(read.address);
  }
  if (address.empty()) return std::nullopt;
  const auto code_page = utf8 != nullptr ? clean_code_page(address, *utf8) : clean_code_page(address);
  if (!code_page) return std::nullopt;
  if (utf8 != nullptr && *code_page == CodePage::utf8) utf8->append(address);
  return CarriedAddress{std::move(address), *code_page};
}

}  // namespace

Bytes carried_address(const LinkScheme& scheme, std::string_view link) {
  auto carried = followed_inward(
      read_link(scheme, link.substr(std::min(scheme.prefix.size(), link.size()))).address, nullptr);
  return carried ? std::move(carried->bytes) : Bytes();
}

Text CarriedAddress::program_text() const { return program_text_from_payload(bytes, code_page); }

LinkInText read_link_at(std::string_view text, const LinkScheme& scheme, std::size_t at, std::string* utf8) {
  const std::size_t prefix_end = at + scheme.prefix.size();
  ReadLink read = read_link(scheme, text.substr(prefix_end));
  return {&scheme, at, scheme.prefix.size() + read.length, followed_inward(std::move(read.address), utf8),
          read.spaces_are_plus};
}

std::vector<LinkInText> read_links(std::string_view text, std::size_t most) {
  std::vector<LinkInText> links;
  for (std::size_t from = 0; links.size() < most;) {
    const auto found = next_scheme_prefix(text, from);
    if (!found) break;
    links.push_back(read_link_at(text, *found->scheme, found->at));
    from = found->at + links.back().length;
  }
  return links;
}

std::vector<Text> address_texts(const std::vector<LinkInText>& links) {
  std::vector<Text> texts;
  texts.reserve(links.size());
  for (const LinkInText& link : links) texts.push_back(link.address ? link.address->program_text() : Text());
  return texts;
}

Text link_on_one_line(std::string_view text, const LinkInText& link) {
  Text out;
  text = text.substr(link.start, link.length);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t gap_end = breaks_end(text, at);
    if (gap_end > at) {
      append_gap(out, text.substr(at, gap_end - at), link.spaces_are_plus);
      at = gap_end;
    } else {
      out += text[at++];
    }
  }
  return out;
}

}  // namespace mirevo
