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

using namespace mirevo;

namespace {

constexpr std::size_t longest = 16;

// The lines, plainly: each CR LF, CR or LF ends one; a last unended line counts.
std::vector<std::string> reference_lines(std::string_view input) {
  std::vector<std::string> lines;
  std::string current;
  bool pending = false;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      pending = false;
      if (c == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
      continue;
    }
    current.push_back(c);
    pending = true;
  }
  if (pending) lines.push_back(current);
  return lines;
}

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
