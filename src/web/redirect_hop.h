#pragma once
// Where and how a followed redirect goes on, the way browsers do it.
#include "core/text.h"

namespace mirevo {

struct Hop {
  Text url;
  Text method;  // upper case
};

bool is_followable_redirect(long status);

// 303 turns any method but HEAD into GET, and 301/302 turn a POST into a GET;
// 307 and 308 keep method and body.
Hop next_hop(const Hop& from, long status, const Text& target_url);

}  // namespace mirevo
