#pragma once
// The mirror addresses in the service's answer to the download-address query:
// JSON entries "url":"<address>","desc":"<which mirror>", read with a pattern
// rather than a JSON parser, as the service's own page script does.
#include <string_view>

#include "core/text.h"
#include "share/regex_matcher.h"
#include "share/share_resolution.h"

namespace mirevo {

inline constexpr std::string_view mirror_pattern = R"re(url":"(.+?)","desc":"(.+?)")re";

// The last entry described as telecom (电信), as unicom (联通), and the last
// entry of all; empty where there is no such entry (a listed address is never
// empty). The answer is read up to its first zero byte, as UTF-8 or as GBK
// by the rule that links follow, and each value's JSON escapes are undone
// once (the service escapes the slashes of addresses and writes the
// descriptions as \u escapes). `matcher` holds mirror_pattern, compiled.
ShareMirrors read_mirror_list(RegexMatcher& matcher, std::string_view answer);

}  // namespace mirevo
