#include "app/cli_help.h"

#include <string_view>
#include <vector>

#include "links/schemes.h"

namespace mirevo::cli {
namespace {

std::vector<const LinkScheme*> buildable_schemes() {
  std::vector<const LinkScheme*> found;
  for (const LinkScheme& scheme : link_schemes()) {
    if (scheme.build != nullptr) found.push_back(&scheme);
  }
  return found;
}

// "a, b, c and d"
std::string spoken_list(const std::vector<std::string_view>& items, std::string_view last_joiner) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? last_joiner : ", ";
    out += items[i];
  }
  return out;
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Greedy wrapping at the terminal's usual width, as the fixed texts are written.
std::string wrapped(std::string_view paragraph) {
  constexpr std::size_t width = 79;
  std::string out;
  std::size_t line_length = 0;
  while (!paragraph.empty()) {
    const std::size_t space = paragraph.find(' ');
    const std::string_view word = paragraph.substr(0, space);
    paragraph.remove_prefix(space == std::string_view::npos ? paragraph.size() : space + 1);
    if (line_length > 0 && line_length + 1 + word.size() > width) {
      out += '\n';
      line_length = 0;
    } else if (line_length > 0) {
      out += ' ';
      ++line_length;
    }
    out += word;
    line_length += word.size();
  }
  return out;
}

}  // namespace

std::string overview() {
  std::vector<std::string_view> products;
  for (const LinkScheme* scheme : buildable_schemes()) products.push_back(scheme->product);
  return "Mirevo command-line companion: makes " + spoken_list(products, " and ") +
         "\nspecial links from download addresses, and turns such links back into the\naddresses they carry.";
}

std::string encode_details() {
  // Two schemes to a line: name, then what its links look like.
  std::string table;
  const auto schemes = buildable_schemes();
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    const LinkScheme& scheme = *schemes[i];
    const bool line_end = i % 2 == 1 || i + 1 == schemes.size();
    std::string form = std::string(scheme.prefix) + "..." + std::string(scheme.tail);
    table += (i % 2 == 0 ? "  " : "") + padded(std::string(scheme.name), 10) +
             (line_end ? form + "\n" : padded(std::move(form), 23));
  }
  return "\nencode: each address is taken as it is and carried in the link of SCHEME:\n" + table +
         "An address whose characters all exist in GBK is carried in GBK, any other in\n"
         "UTF-8, so that no character is lost. An empty address, one holding a NUL byte\n"
         "and one that is not UTF-8 text fail.";
}

std::string decode_details() {
  std::vector<std::string_view> prefixes;
  for (const LinkScheme& scheme : link_schemes()) prefixes.push_back(scheme.prefix);
  return "\n" + wrapped("decode: each item's first special link (" + spoken_list(prefixes, " or ") +
                        ", letter case ignored) is decoded as links are found in the wild: HTML entities, "
                        "percent-escaped or URL-safe Base64, a payload broken by spaces or line breaks, a "
                        "trailing \"/\", and a link carried inside the link (up to 5 levels). The address "
                        "comes out in UTF-8 whether the link carried it in GBK or UTF-8. An item fails when "
                        "it holds no special link or a share page comes first (an ordinary FTP or HTTP "
                        "address and a share page say so), or when its link decodes to nothing.");
}

}  // namespace mirevo::cli
