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
    if (scheme.built) names.emplace_back(scheme.name);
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
  return {terminal_text_from_program(link_for_address(scheme, program_text_from_terminal(utf8_address))), ""};
}

std::optional<ItemLink> link_in_item(const std::vector<Text>& prefixes, std::string_view utf8_text,
                                     std::string* address_utf8) {
  // ASCII reads the same in both code pages: most lines are read in place.
  const bool ascii = is_ascii(utf8_text);
  const Text converted = ascii ? Text() : program_text_from_terminal(utf8_text);
  const std::string_view text = ascii ? utf8_text : std::string_view(converted);
  const auto found = find_recognised_link(prefixes, text);
  if (!found) return std::nullopt;
  ItemLink link{*found, std::nullopt, {}};
  if (found->is_special()) {
    link.address = read_link_at(text, *found->scheme, found->at, address_utf8).address;
  } else {
    link.text = text_from_link(text, *found);
  }
  return link;
}

void decode_item(const std::vector<Text>& prefixes, std::string_view utf8_text, ItemResult& result) {
  // The reader gives out clean text or nothing, so no result breaks a line.
  const auto link = link_in_item(prefixes, utf8_text, &result.output);
  if (!link || !link->found.is_special()) {
    result.error = refusal_for_entry(link ? std::size_t{link->found.entry} : 0);
  } else if (!link->address) {
    result.error = cli_text("conversion", empty_link_error);
  }
}

}  // namespace mirevo::cli
