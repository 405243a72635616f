// libFuzzer target for the Base64 decoder past a block of groups: the input,
// repeated to just over 16 KiB, decodes as the plain reading of the lenient
// rules says, so that block edges and a late need to clean the text get their
// share. Built and run by scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "link_checks.h"
#include "links/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  mirevo::Text repeated;
  while (repeated.size() < 17000) repeated.append(input);
  FUZZ_REQUIRE(mirevo::base64_decode(repeated) == link_checks::reference_decode(repeated));
  return 0;
}
