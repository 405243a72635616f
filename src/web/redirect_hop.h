#pragma once
// Where and how a followed redirect goes on, the way browsers do it.
#include <string_view>

#include "core/text.h"

namespace mirevo {

struct Hop {
  Text url;
  Text method;  // upper case
};

bool is_followable_redirect(long status);

// The status of a response's header text as HttpRequest::response_headers
// holds it, status line first; 0 when it holds no answer.
int response_status(std::string_view header_text);

// The absolute address a Location header names, read against the address
// that answered with it; empty when there is none.
Text redirect_target(const Text& from_url, std::string_view location);

// 303 turns any method but HEAD into GET, and 301/302 turn a POST into a GET;
// 307 and 308 keep method and body.
Hop next_hop(const Hop& from, long status, const Text& target_url);

}  // namespace mirevo
