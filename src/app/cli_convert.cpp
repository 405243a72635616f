#include "app/cli_convert.h"

#include "app/cli_text.h"
#include "app/cli_translation.h"
#include "core/charset.h"
#include "links/link_reader.h"
#include "links/recognised_link.h"

namespace mirevo::cli {
namespace {

std::string refusal_for_entry(std::size_t entry) {
  switch (entry) {
    case share_page_entry:
      return cli_text("conversion", "a share page, which decode does not resolve");
    case ftp_entry:
    case http_entry:
      return cli_text("conversion", "an ordinary address, not a special link (use encode to make one)");
    default:
      return cli_text("conversion", "no special link recognised");
  }
}

}  // namespace

std::vector<std::string> encodable_scheme_names() {
  std::vector<std::string> names;
  for (const LinkScheme& scheme : link_schemes()) {
    if (scheme.build != nullptr) names.emplace_back(scheme.name);
  }
  return names;
}

ItemResult encode_item(const LinkScheme& scheme, std::string_view utf8_address) {
  if (utf8_address.empty()) return {"", cli_text("conversion", "empty address, nothing to encode")};
  if (utf8_address.find('\0') != std::string_view::npos)
    return {"", cli_text("conversion", "the address holds a NUL byte")};
  if (!is_utf8(utf8_address)) return {"", cli_text("conversion", "the address is not UTF-8 text")};
  // A line break inside a result would shift every following line of output;
  // a Base64 link holds none.
  return {terminal_text_from_program(scheme.build(program_text_from_terminal(utf8_address))), ""};
}

std::optional<Bytes> carried_by_item(std::string_view utf8_text) {
  // ASCII reads the same in both code pages: most lines are read in place.
  if (is_ascii(utf8_text)) return first_carried_address(utf8_text);
  return first_carried_address(program_text_from_terminal(utf8_text));
}

ItemResult decode_item(const std::vector<Text>& prefixes, std::string_view utf8_text) {
  const auto carried = carried_by_item(utf8_text);
  if (!carried) {
    const auto found = find_recognised_link(prefixes, program_text_from_terminal(utf8_text));
    return {"", refusal_for_entry(found ? found->entry : 0)};
  }
  // The reader gives out clean text or nothing, so no result breaks a line.
  if (carried->empty()) return {"", cli_text("conversion", empty_link_error)};
  return {terminal_text_from_payload(*carried), ""};
}

}  // namespace mirevo::cli
