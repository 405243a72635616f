// The mirror pattern over any answer to the address query: addresses come out
// without backslashes, and a telecom or unicom entry is also the last entry
// or precedes it, so the backup address is never missing when another is there.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "share/mirror_list.h"
#include "share/regex_matcher.h"

using namespace mirevo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RegexMatcher matcher = [] {
    RegexMatcher compiled;
    compiled.compile(Text(mirror_pattern));
    return compiled;
  }();
  const MirrorList mirrors = read_mirror_list(matcher, std::string_view(reinterpret_cast<const char*>(data), size));
  for (const Text* address : {&mirrors.telecom, &mirrors.unicom, &mirrors.backup}) {
    FUZZ_REQUIRE(address->find('\\') == Text::npos);
    FUZZ_REQUIRE(address->find('\0') == Text::npos);
  }
  if (!mirrors.telecom.empty() || !mirrors.unicom.empty()) FUZZ_REQUIRE(!mirrors.backup.empty());
  return 0;
}
