// mirevo-cli's line reader over any standard input, with a small item limit so
// that over-long lines come up often: it must split exactly as CR, LF and CR LF
// say, keep every line within the limit, and lose no line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli_line_reader.h"
#include "fuzz_check.h"
#include "reference_lines.h"

using namespace mirevo;

namespace {

constexpr std::size_t longest = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  cli::LineReader reader(in, longest);
  const std::vector<std::string> expected = reference_lines(input);

  std::size_t count = 0;
  cli::InputLine line;
  while (reader.next(line)) {
    FUZZ_REQUIRE(count < expected.size());
    const std::string& wanted = expected[count++];
    FUZZ_REQUIRE(line.too_long == (wanted.size() > longest));
    FUZZ_REQUIRE(line.too_long ? line.text.empty() : line.text == wanted);
  }
  FUZZ_REQUIRE(count == expected.size());
  return 0;
}
