#include "links/link_reader.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "links/base64.h"
#include "links/base64_tables.h"
#include "links/payload_code_page.h"

namespace mirevo {
namespace {

constexpr std::string_view flashget_wrapper = "[FLASHGET]";
constexpr std::string_view flashget_closing = "[/FLASHGET]";
constexpr std::string_view ed2k_marker = "|mhts|";
constexpr std::string_view ed2k_head = "ed2k://|file|";

// Joining broken payloads costs one trial decode per candidate; past this
// many pieces only "all of them" and "the first alone" are tried.
constexpr std::size_t tried_joins_limit = 16;

unsigned char byte_at(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

bool is_standard_base64(char c) {
  return base64_detail::sextet_of[static_cast<unsigned char>(c)] != base64_detail::not_in_alphabet;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = ascii_lower_char(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "&#43;" or "&#x2B;" and their kin: the character, or 0.
struct Escaped {
  char value = 0;
  std::size_t length = 0;
};

Escaped numeric_entity_at(std::string_view text, std::size_t at) {
  if (text.substr(at, 2) != "&#") return {};
  std::size_t i = at + 2;
  const bool hex = i < text.size() && ascii_lower_char(text[i]) == 'x';
  if (hex) ++i;
  unsigned value = 0;
  const std::size_t digits_start = i;
  for (; i < text.size() && i - digits_start < 6; ++i) {
    const int digit = hex ? hex_value(text[i]) : (std::isdigit(byte_at(text, i)) ? text[i] - '0' : -1);
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
  }
  if (i == digits_start || i >= text.size() || text[i] != ';' || value > 0x7F) return {};
  return {static_cast<char>(value), i + 1 - at};
}

// One character of a payload as the standard alphabet spells it: URL-safe
// letters, percent escapes and numeric entities turned back.
Escaped payload_char_at(std::string_view text, std::size_t at) {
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
    const Escaped entity = numeric_entity_at(text, at);
    if (is_standard_base64(entity.value) || entity.value == '=') return entity;
  }
  return {};
}

// Space, tab, CR, LF and the full-width space: how many bytes, or 0.
std::size_t break_at(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
  if (text.substr(at, 2) == "\xA1\xA1") return 2;
  return 0;
}

bool ends_a_scheme_name(std::string_view text, std::size_t at) {
  return at < text.size() && (text[at] == ':' || starts_with_ignoring_case(text.substr(at), "%3A"));
}

// The payload as found: its pieces joined, with where each piece ends in the
// joined text and in the link's text.
struct Pieces {
  std::string joined;
  std::vector<std::size_t> joined_ends;
  std::vector<std::size_t> text_ends;
  bool padded = false;
};

// Reads one run of payload characters into `pieces.joined`; returns where it stopped.
std::size_t read_run(std::string_view text, std::size_t at, Pieces& pieces) {
  while (at < text.size()) {
    // Nearly every payload is a plain run of the standard alphabet: take it whole.
    if (!pieces.padded) {
      std::size_t plain_end = at;
      while (plain_end < text.size() && is_standard_base64(text[plain_end])) ++plain_end;
      pieces.joined.append(text.substr(at, plain_end - at));
      at = plain_end;
      if (at == text.size()) break;
    }
    const Escaped next = payload_char_at(text, at);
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
  pieces.text_ends.clear();
  pieces.padded = false;
  std::size_t at = read_run(text, 0, pieces);
  pieces.joined_ends.push_back(pieces.joined.size());
  pieces.text_ends.push_back(at);
  while (!pieces.padded && at < text.size()) {
    std::size_t next = at;
    while (next < text.size()) {
      const std::size_t length = break_at(text, next);
      if (length == 0) break;
      next += length;
    }
    if (next == at) break;
    const std::size_t joined_before = pieces.joined.size();
    const std::size_t end = read_run(text, next, pieces);
    // Nothing to join, or the word is the scheme of the next link or address.
    if (end == next || ends_a_scheme_name(text, end)) {
      pieces.joined.resize(joined_before);
      pieces.padded = false;
      break;
    }
    pieces.joined_ends.push_back(pieces.joined.size());
    pieces.text_ends.push_back(end);
    at = end;
  }
  return pieces;
}

bool has_control_byte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

std::optional<std::string_view> strictly_unwrapped(Wrapping wrapping, std::string_view decoded) {
  switch (wrapping) {
    case Wrapping::thunder:
      if (decoded.size() >= 4 && decoded.starts_with("AA") && decoded.ends_with("ZZ"))
        return decoded.substr(2, decoded.size() - 4);
      return std::nullopt;
    case Wrapping::flashget:
      if (!decoded.starts_with(flashget_wrapper)) return std::nullopt;
      decoded.remove_prefix(flashget_wrapper.size());
      if (decoded.ends_with(flashget_closing))
        return decoded.substr(0, decoded.size() - flashget_closing.size());
      if (decoded.ends_with(flashget_wrapper))
        return decoded.substr(0, decoded.size() - flashget_wrapper.size());
      return std::nullopt;
    default:
      return decoded;
  }
}

// Whether a payload candidate gives what its scheme promises: the wrappers,
// and an address that is text (no control byte, a well-formed code page).
bool unwraps(Wrapping wrapping, std::string_view payload) {
  const Bytes decoded = base64_decode(payload);
  const auto address = strictly_unwrapped(wrapping, decoded);
  return address && !has_control_byte(*address) &&
         (is_well_formed_gbk(*address) || payload_code_page(*address) == CodePage::utf8);
}

struct Chosen {
  std::string_view payload;
  std::size_t text_end;
};

Chosen choose_payload(Wrapping wrapping, const Pieces& pieces) {
  const std::string_view joined = pieces.joined;
  std::size_t count = pieces.joined_ends.size();
  const auto candidate = [&](std::size_t pieces_taken) {
    return Chosen{joined.substr(0, pieces.joined_ends[pieces_taken - 1]), pieces.text_ends[pieces_taken - 1]};
  };
  Chosen chosen = candidate(1);
  for (std::size_t taken = count; taken > 1; --taken) {
    if (count > tried_joins_limit && taken != count) break;
    if (unwraps(wrapping, candidate(taken).payload)) {
      chosen = candidate(taken);
      break;
    }
  }
  // A browser adds "/" to what it takes for an address.
  if (chosen.payload.ends_with('/') && !unwraps(wrapping, chosen.payload) &&
      unwraps(wrapping, chosen.payload.substr(0, chosen.payload.size() - 1))) {
    chosen.payload.remove_suffix(1);
    --chosen.text_end;
  }
  return chosen;
}

// Cuts the wrappers off where they match, by count where they do not.
void unwrap_by_count(Wrapping wrapping, Bytes& decoded) {
  std::size_t head = 2;
  std::size_t tail = 2;
  if (const auto address = strictly_unwrapped(wrapping, decoded)) {
    head = static_cast<std::size_t>(address->data() - decoded.data());
    tail = decoded.size() - head - address->size();
  } else if (wrapping == Wrapping::flashget) {
    head = tail = flashget_wrapper.size();
  }
  if (decoded.size() <= head + tail) {
    decoded.clear();
    return;
  }
  decoded.resize(decoded.size() - tail);
  decoded.erase(0, head);
}

// "http%3A%2F%2F...": an address escaped whole by a web converter.
bool starts_with_escaped_scheme(std::string_view address) {
  if (address.empty() || !std::isalpha(byte_at(address, 0))) return false;
  for (std::size_t i = 1; i < address.size(); ++i) {
    const char c = address[i];
    if (c == '%') return starts_with_ignoring_case(address.substr(i), "%3A");
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

Bytes percent_unescaped(std::string_view text) {
  Bytes out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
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
  if (payload_code_page(decoded) == CodePage::utf8) {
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

std::size_t flashget_suffix_length(std::string_view rest) {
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
  address += bytes_to_text(base64_decode(name.joined));
  address.append("|").append(*size).append("|").append(*hash).append("|/");
  return {address, at};
}

// Where the next special link of the text begins, from `from` on.
std::optional<FoundLink> next_prefix(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at) {
    const char c = ascii_lower_char(text[at]);
    if (c == 't' || c == 'f' || c == 'q') {
      for (const LinkScheme& scheme : link_schemes()) {
        if (starts_with_ignoring_case(text.substr(at), scheme.prefix))
          return FoundLink{&scheme, text.substr(at)};
      }
    }
    if (is_lead_byte(static_cast<unsigned char>(text[at]))) ++at;  // never the second byte of a character
  }
  return std::nullopt;
}

}  // namespace

ReadLink read_link(const LinkScheme& scheme, std::string_view after_prefix) {
  if (scheme.wrapping == Wrapping::ed2k) return read_ed2k_form(after_prefix);
  const Pieces& pieces = read_pieces(after_prefix);
  const Chosen chosen = choose_payload(scheme.wrapping, pieces);
  std::size_t length = chosen.text_end;
  if (scheme.wrapping == Wrapping::flashget) length += flashget_suffix_length(after_prefix.substr(length));

  Bytes address = base64_decode(chosen.payload);
  address.resize(std::min(address.find('\0'), address.size()));  // the text ends at a zero byte
  if (scheme.wrapping == Wrapping::thunder || scheme.wrapping == Wrapping::flashget) {
    unwrap_by_count(scheme.wrapping, address);
  }
  if (starts_with_escaped_scheme(address)) address = percent_unescaped(address);
  if (scheme.wrapping == Wrapping::rayfile) address = rayfile_address(address);
  return {std::move(address), length};
}

namespace {

// The address a link carried, or the one carried by the link it is, and so on.
Bytes followed_inward(Bytes address) {
  for (int level = 1; level < nesting_limit; ++level) {
    const LinkScheme* inner = scheme_beginning(address);
    if (inner == nullptr) break;
    const std::string_view rest = std::string_view(address).substr(inner->prefix.size());
    ReadLink read = read_link(*inner, rest);
    // A link with more after it is an address that mentions one.
    if (read.length != rest.size()) break;
    address = std::move(read.address);
  }
  return address;
}

}  // namespace

Bytes carried_address(const LinkScheme& scheme, std::string_view link) {
  return followed_inward(read_link(scheme, link.substr(std::min(scheme.prefix.size(), link.size()))).address);
}

std::vector<FoundLink> find_special_links(std::string_view text) {
  std::vector<FoundLink> links;
  std::size_t from = 0;
  while (const auto found = next_prefix(text, from)) {
    const std::size_t at = static_cast<std::size_t>(found->text.data() - text.data());
    const std::size_t length =
        found->scheme->prefix.size() +
        read_link(*found->scheme, found->text.substr(found->scheme->prefix.size())).length;
    links.push_back({found->scheme, text.substr(at, length)});
    from = at + length;
  }
  return links;
}

std::vector<Text> decode_special_links(std::string_view text) {
  std::vector<Text> addresses;
  std::size_t from = 0;
  while (const auto found = next_prefix(text, from)) {
    ReadLink read = read_link(*found->scheme, found->text.substr(found->scheme->prefix.size()));
    from = static_cast<std::size_t>(found->text.data() - text.data()) + found->scheme->prefix.size() +
           read.length;
    addresses.push_back(program_text_from_payload(followed_inward(std::move(read.address))));
  }
  return addresses;
}

std::optional<Bytes> first_carried_address(std::string_view text) {
  const auto found = next_prefix(text, 0);
  if (!found) return std::nullopt;
  return followed_inward(read_link(*found->scheme, found->text.substr(found->scheme->prefix.size())).address);
}

}  // namespace mirevo
