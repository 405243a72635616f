#pragma once
// The header text of a request: the caller's lines plus the program's default
// lines, byte for byte and in a fixed order, because servers see this
// signature (agent, Accept, Referer, Accept-Language, form content type).
#include <string_view>
#include <vector>

#include "core/text.h"

namespace mirevo {

inline constexpr std::string_view default_user_agent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// Appends each default line that the text lacks (names found anywhere, case
// ignored); a form post with a body also gets its Content-Type and Content-Length.
void complete_header_text(Text& header_text, std::string_view url, bool form_post_with_body,
                          std::size_t body_length);

// Whether a header line begins with the name (given in lower case with its
// colon), letter case ignored.
bool has_header_name(std::string_view line, std::string_view lower_name);

// The values of the lines of a header text (lines ending in CR LF) that
// has_header_name finds, trimmed, in order.
std::vector<Text> header_values(std::string_view header_text, std::string_view lower_name);

// What a request to `hop_url` may say of the page it comes from, as browsers
// do by default: the whole `referer` to its own origin, only
// "scheme://host[:port]/" to another, nothing from https to http or when the
// referer names no plain origin. Empty: no Referer line.
Text referer_for_hop(std::string_view referer, std::string_view hop_url);

// Rewrites each Referer line of a hop's `lines` by referer_for_hop, or drops it.
void limit_referer(std::vector<Text>& lines, std::string_view hop_url);

// The lines to hand to the HTTP client. Content-Length lines are left to the
// client, which writes the right one itself and drops it when a redirect turns
// the post into a GET.
std::vector<Text> header_lines_for_client(std::string_view header_text);

}  // namespace mirevo
