/*
 * Builds and reads the special links from one constant table whose rows hold what differs between
 * the schemes. To build a link, the address is turned into payload bytes, wrapped, Base64-encoded
 * and put behind the prefix; reading goes through carried_address and then back to program text.
 * The lookups return pointers into that table, so a scheme found in a text can go straight to
 * address_in_link. A second table of ordinary schemes settles what an engine fetches and, together
 * with the first, what the desktop may open.
 */
#include "links/schemes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "links/base64.h"
#include "links/link_reader.h"
#include "links/payload_code_page.h"

namespace mirevo {
namespace {

Text join(std::initializer_list<std::string_view> parts) {
  Text out;
  for (const std::string_view part : parts) out.append(part);
  return out;
}

constexpr Wrapper thunder_wrapper{"AA", "ZZ", "", false};
constexpr Wrapper flashget_wrapper{"[FLASHGET]", "[FLASHGET]", "[/FLASHGET]", true};

// The named builders and decoders below pick their row by index, and PrefixEntry counts the same
// rows from 1, so moving or inserting a row means changing both.
constexpr std::array<LinkScheme, 5> schemes{{
    {"thunder", thunder_prefix, PayloadForm::wrapped, thunder_wrapper, true, "Thunder", "迅雷", ""},
    {"flashget", flashget_prefix, PayloadForm::wrapped, flashget_wrapper, true, "FlashGet", "快车", "&2011"},
    {"qqdl", qqdl_prefix, PayloadForm::wrapped, {}, true, "QQ Whirlwind", "旋风", ""},
    {"fs2you", fs2you_prefix, PayloadForm::rayfile, {}, true, "RayFile", "RayFile", ""},
    {"flashgetx", flashgetx_prefix, PayloadForm::ed2k, {}, false, "", "", ""},
}};

// The letters a prefix begins with, in lower case: a text is searched for
// prefixes only where one of them stands.
constexpr auto begins_a_prefix = [] {
  // The five prefixes leave three letters set: t, f and q.
  std::array<bool, 256> letters{};
  for (const LinkScheme& scheme : schemes)
    letters[static_cast<unsigned char>(ascii_lower_char(scheme.prefix[0]))] = true;
  return letters;
}();

// Ordinary download addresses, and who fetches each.
struct DownloadScheme {
  std::string_view name;
  bool desktop_opens;
  bool engine_fetches;
};
constexpr std::array<DownloadScheme, 6> download_schemes{{{"http", true, true},
                                                          {"https", true, true},
                                                          {"ftp", true, true},
                                                          {"sftp", false, true},
                                                          {"magnet", true, true},
                                                          {"ed2k", true, false}}};

std::string_view scheme_of(std::string_view address) {
  const auto colon = address.find(':');
  return colon == std::string_view::npos ? std::string_view{} : address.substr(0, colon);
}

const DownloadScheme* download_scheme_of(std::string_view address) {
  const std::string_view name = scheme_of(address);
  const auto found = std::find_if(download_schemes.begin(), download_schemes.end(),
                                  [&](const DownloadScheme& s) { return same_ignoring_case(s.name, name); });
  return found == download_schemes.end() ? nullptr : &*found;
}

}  // namespace

Text link_for_address(const LinkScheme& scheme, std::string_view address) {
  const Wrapper& wrapper = scheme.wrapper;
  return join({scheme.prefix,
               base64_encode(join({wrapper.opening, payload_for_address(address), wrapper.closing})),
               scheme.tail});
}

Text address_in_link(const LinkScheme& scheme, std::string_view link) {
  return program_text_from_payload(carried_address(scheme, link));
}

Text build_thunder_link(std::string_view address) { return link_for_address(schemes[0], address); }
Text build_flashget_link(std::string_view address) { return link_for_address(schemes[1], address); }
Text build_qqdl_link(std::string_view address) { return link_for_address(schemes[2], address); }
Text build_fs2you_link(std::string_view address) { return link_for_address(schemes[3], address); }

Text decode_thunder_link(std::string_view link) { return address_in_link(schemes[0], link); }
Text decode_flashget_link(std::string_view link) { return address_in_link(schemes[1], link); }
Text decode_qqdl_link(std::string_view link) { return address_in_link(schemes[2], link); }
Text decode_fs2you_link(std::string_view link) { return address_in_link(schemes[3], link); }
Text decode_flashgetx_link(std::string_view link) { return address_in_link(schemes[4], link); }

std::span<const LinkScheme> link_schemes() { return schemes; }

const LinkScheme* scheme_named(std::string_view name) {
  const auto found = std::find_if(schemes.begin(), schemes.end(),
                                  [&](const LinkScheme& s) { return same_ignoring_case(s.name, name); });
  return found == schemes.end() ? nullptr : &*found;
}

const LinkScheme* scheme_beginning(std::string_view text) {
  // The empty text must be turned away before text[0] is read. The cast keeps bytes from 0x80 up
  // from becoming negative indexes where char is signed.
  if (text.empty() || !begins_a_prefix[static_cast<unsigned char>(ascii_lower_char(text[0]))]) return nullptr;
  const auto found = std::find_if(schemes.begin(), schemes.end(), [&](const LinkScheme& s) {
    return starts_with_ignoring_case(text, s.prefix);
  });
  return found == schemes.end() ? nullptr : &*found;
}

std::optional<PrefixInText> next_scheme_prefix(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (const LinkScheme* scheme = scheme_beginning(text.substr(at))) return PrefixInText{scheme, at};
    // The second byte can equal an ASCII letter such as "q" and would pass for the start of a
    // prefix. A lead byte that ends the text just ends the loop.
    if (is_lead_byte(static_cast<unsigned char>(text[at]))) ++at;  // never the second byte of a character
  }
  return std::nullopt;
}

bool may_be_opened(std::string_view address) {
  if (address.find(':') == std::string_view::npos) return false;
  // A listed scheme is settled by its own flag, so sftp stops here with false; of the rest only
  // special-link names pass, and "file:" is refused.
  if (const DownloadScheme* scheme = download_scheme_of(address)) return scheme->desktop_opens;
  return scheme_named(scheme_of(address)) != nullptr;
}

bool engine_fetches(std::string_view address) {
  const DownloadScheme* scheme = download_scheme_of(address);
  return scheme != nullptr && scheme->engine_fetches;
}

}  // namespace mirevo
