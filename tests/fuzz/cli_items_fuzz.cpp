// mirevo-cli's items over any input, decoded as `decode` does: every item
// gives exactly one output line, in order, and every failed one exactly one
// message naming it; the exit status says whether any failed. The input's
// lines are the items: as arguments, and as standard input, either streamed
// or read whole first, as the first byte chooses (each reading of standard
// input costs a large buffer, which the sanitizer makes slow to take). A small
// item limit makes over-long lines come up often.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli_convert.h"
#include "app/cli_items.h"
#include "fuzz_check.h"
#include "links/recognised_link.h"
#include "reference_lines.h"
#include "share/service_endpoints.h"

using namespace mirevo;
using namespace mirevo::cli;

namespace {

constexpr std::size_t longest = 64;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  FUZZ_REQUIRE(start == text.size());  // every line ended
  return lines;
}

// One message a failed item, naming it by its kind and number, in order.
void require_messages(const std::string& errors, const std::vector<std::size_t>& failed,
                      std::string_view kind) {
  const std::vector<std::string> messages = lines_of(errors);
  FUZZ_REQUIRE(messages.size() == failed.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const std::string named = "mirevo-cli: " + std::string(kind) + " " + std::to_string(failed[i]) + ": ";
    FUZZ_REQUIRE(messages[i].starts_with(named));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool streamed = data[0] % 2 == 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const std::vector<Text> prefixes = recognised_prefixes(default_web_root);
  const auto decode = [&](std::string_view item, ItemResult& result) { decode_item(prefixes, item, result); };
  const std::vector<std::string> lines = reference_lines(input);

  // The lines as arguments: nothing is too long there.
  std::vector<ItemResult> decoded;
  std::vector<std::size_t> failed_arguments;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ItemResult result;
    decode_item(prefixes, lines[i], result);
    FUZZ_REQUIRE(result.output.find_first_of("\r\n") == std::string::npos);
    FUZZ_REQUIRE(result.output.empty() != result.error.empty());
    if (!result.error.empty()) failed_arguments.push_back(i + 1);
    decoded.push_back(std::move(result));
  }
  const std::vector<NamedItem> arguments = argument_items(lines);
  FUZZ_REQUIRE(arguments.size() == lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    FUZZ_REQUIRE(arguments[i].kind == "argument" && arguments[i].number == i + 1 &&
                 arguments[i].text == lines[i]);
  std::ostringstream argument_out, argument_errors;
  const int argument_status = convert_arguments(lines, decode, argument_out, argument_errors);
  const std::vector<std::string> argument_outputs = lines_of(argument_out.str());
  FUZZ_REQUIRE(argument_outputs.size() == lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) FUZZ_REQUIRE(argument_outputs[i] == decoded[i].output);
  require_messages(argument_errors.str(), failed_arguments, "argument");
  FUZZ_REQUIRE(argument_status == (failed_arguments.empty() ? 0 : 1));

  // Standard input: a line too long fails without being decoded.
  std::vector<std::size_t> failed_lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() > longest || !decoded[i].error.empty()) failed_lines.push_back(i + 1);
  }
  const auto line_output = [&](std::size_t i) {
    return lines[i].size() > longest ? std::string() : decoded[i].output;
  };
  std::istringstream in(input);
  std::ostringstream out, errors;
  if (streamed) {
    const int status = convert_lines(in, decode, out, errors, longest);
    FUZZ_REQUIRE(status == (failed_lines.empty() ? 0 : 1));
  } else {
    // Read whole first, then answered one by one.
    const std::vector<NamedItem> items = input_items(in, longest);
    FUZZ_REQUIRE(items.size() == lines.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      FUZZ_REQUIRE(items[i].kind == "line" && items[i].number == i + 1);
      FUZZ_REQUIRE(items[i].error.empty() == (lines[i].size() <= longest));
      FUZZ_REQUIRE(items[i].error.empty() ? items[i].text == lines[i] : items[i].text.empty());
      ItemResult result;
      if (items[i].error.empty()) {
        decode(items[i].text, result);
      } else {
        result.error = items[i].error;
      }
      FUZZ_REQUIRE(report_item(items[i], result, out, errors) == result.error.empty());
    }
  }
  const std::vector<std::string> outputs = lines_of(out.str());
  FUZZ_REQUIRE(outputs.size() == lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) FUZZ_REQUIRE(outputs[i] == line_output(i));
  require_messages(errors.str(), failed_lines, "line");
  return 0;
}
