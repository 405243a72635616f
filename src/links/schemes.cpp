#include "links/schemes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "links/base64.h"
#include "links/link_reader.h"
#include "links/payload_code_page.h"

namespace mirevo {
namespace {

constexpr std::string_view flashget_wrapper = "[FLASHGET]";
constexpr std::string_view flashget_suffix = "&2011";

Text join(std::initializer_list<std::string_view> parts) {
  Text out;
  for (const std::string_view part : parts) out.append(part);
  return out;
}

Text decode_with(std::string_view prefix, std::string_view link) {
  return program_text_from_payload(carried_address(*scheme_with_prefix(prefix), link));
}

constexpr std::array<LinkScheme, 5> schemes{{
    {"thunder", thunder_prefix, Wrapping::thunder, build_thunder_link, decode_thunder_link, "Thunder", "迅雷",
     ""},
    {"flashget", flashget_prefix, Wrapping::flashget, build_flashget_link, decode_flashget_link, "FlashGet",
     "快车", flashget_suffix},
    {"qqdl", qqdl_prefix, Wrapping::plain, build_qqdl_link, decode_qqdl_link, "QQ Whirlwind", "旋风", ""},
    {"fs2you", fs2you_prefix, Wrapping::rayfile, build_fs2you_link, decode_fs2you_link, "RayFile", "RayFile",
     ""},
    {"flashgetx", flashgetx_prefix, Wrapping::ed2k, nullptr, decode_flashgetx_link, "", "", ""},
}};

// Download addresses the desktop's handlers take, then the special links.
constexpr std::array<std::string_view, 5> download_names{"http", "https", "ftp", "magnet", "ed2k"};
constexpr auto openable_names = [] {
  std::array<std::string_view, download_names.size() + schemes.size()> names{};
  std::size_t at = 0;
  for (const std::string_view name : download_names) names[at++] = name;
  for (const LinkScheme& scheme : schemes) names[at++] = scheme.name;
  return names;
}();

}  // namespace

Text build_thunder_link(std::string_view address) {
  return join({thunder_prefix, base64_encode(join({"AA", payload_for_address(address), "ZZ"}))});
}

Text build_flashget_link(std::string_view address) {
  return join({flashget_prefix,
               base64_encode(join({flashget_wrapper, payload_for_address(address), flashget_wrapper})),
               flashget_suffix});
}

Text build_qqdl_link(std::string_view address) {
  return join({qqdl_prefix, base64_encode(payload_for_address(address))});
}

Text build_fs2you_link(std::string_view address) {
  return join({fs2you_prefix, base64_encode(payload_for_address(address))});
}

Text decode_thunder_link(std::string_view link) { return decode_with(thunder_prefix, link); }
Text decode_flashget_link(std::string_view link) { return decode_with(flashget_prefix, link); }
Text decode_qqdl_link(std::string_view link) { return decode_with(qqdl_prefix, link); }
Text decode_fs2you_link(std::string_view link) { return decode_with(fs2you_prefix, link); }
Text decode_flashgetx_link(std::string_view link) { return decode_with(flashgetx_prefix, link); }

std::span<const LinkScheme> link_schemes() { return schemes; }

const LinkScheme* scheme_named(std::string_view name) {
  const auto found = std::find_if(schemes.begin(), schemes.end(),
                                  [&](const LinkScheme& s) { return same_ignoring_case(s.name, name); });
  return found == schemes.end() ? nullptr : &*found;
}

const LinkScheme* scheme_with_prefix(std::string_view prefix) {
  const auto found =
      std::find_if(schemes.begin(), schemes.end(), [&](const LinkScheme& s) { return s.prefix == prefix; });
  return found == schemes.end() ? nullptr : &*found;
}

const LinkScheme* scheme_beginning(std::string_view text) {
  const auto found = std::find_if(schemes.begin(), schemes.end(), [&](const LinkScheme& s) {
    return same_ignoring_case(text.substr(0, s.prefix.size()), s.prefix);
  });
  return found == schemes.end() ? nullptr : &*found;
}

bool may_be_opened(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view scheme = address.substr(0, colon);
  return std::any_of(openable_names.begin(), openable_names.end(),
                     [&](std::string_view name) { return same_ignoring_case(name, scheme); });
}

}  // namespace mirevo
