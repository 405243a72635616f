#include "app/cli_convert.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/cli_text.h"
#include "links/recognised_link.h"
#include "links/schemes.h"

namespace mirevo::cli {
namespace {

const char* refusal_for_entry(std::size_t entry) {
  switch (entry) {
    case share_page_entry:
      return "a share page, which decode does not resolve";
    case ftp_entry:
    case http_entry:
      return "an ordinary address, not a special link (use encode to make one)";
    default:
      return "no special link recognised";
  }
}

// A line break inside a result would shift every following line of output.
ItemResult as_output_line(std::string_view program_text, const char* empty_error) {
  if (program_text.empty()) return {"", empty_error};
  if (std::any_of(program_text.begin(), program_text.end(), [](char c) { return c == '\r' || c == '\n'; })) {
    return {"", "the result holds a line break"};
  }
  return {terminal_text_from_program(program_text), ""};
}

}  // namespace

LinkBuilder builder_for_scheme(std::string_view scheme) {
  static constexpr std::array<std::pair<std::string_view, LinkBuilder>, 4> builders{{
      {"thunder", build_thunder_link},
      {"flashget", build_flashget_link},
      {"qqdl", build_qqdl_link},
      {"fs2you", build_fs2you_link},
  }};
  for (const auto& [name, build] : builders) {
    if (name == ascii_lower(scheme)) return build;
  }
  return nullptr;
}

ItemResult encode_item(LinkBuilder build, std::string_view utf8_address) {
  const Text address = program_text_from_terminal(utf8_address);
  if (address.empty()) return {"", "empty address, nothing to encode"};
  return as_output_line(build(address), "");
}

ItemResult decode_item(const std::vector<Text>& prefixes, std::string_view utf8_text) {
  const auto found = find_recognised_link(prefixes, program_text_from_terminal(utf8_text));
  if (!found) return {"", "no special link recognised"};
  const LinkDecoder decode = decoder_for_prefix(prefixes[found->entry - 1]);
  if (decode == nullptr) return {"", refusal_for_entry(found->entry)};
  return as_output_line(decode(found->link), "the link decodes to an empty address");
}

}  // namespace mirevo::cli
