// The mirror pattern over any answer to the address query: addresses hold no
// zero byte, and none from an ASCII answer holds a backslash unless the answer
// escaped one; a telecom or unicom entry is also the last entry or precedes
// it, so the backup address is never missing when another is there.
#include <algorithm>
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
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const ShareMirrors mirrors = read_mirror_list(matcher, answer);
  const bool ascii =
      std::all_of(answer.begin(), answer.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  for (const Text* address : {&mirrors.telecom, &mirrors.unicom, &mirrors.backup}) {
    if (ascii && answer.find("\\\\") == std::string_view::npos &&
        answer.find("\\u") == std::string_view::npos)
      FUZZ_REQUIRE(address->find('\\') == Text::npos);
    FUZZ_REQUIRE(address->find('\0') == Text::npos);
  }
  if (!mirrors.telecom.empty() || !mirrors.unicom.empty()) FUZZ_REQUIRE(!mirrors.backup.empty());
  return 0;
}
