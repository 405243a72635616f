// mirevo-cli's items over any input, as arguments (one a line of the input)
// and as standard input, decoded as `decode` does: every item gives exactly
// one output line, in order, and every failed one exactly one message naming
// it; the exit status says whether any failed. A small item limit makes
// over-long lines come up often.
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
  const std::string input(reinterpret_cast<const char*>(data), size);
  static const std::vector<Text> prefixes = recognised_prefixes(default_web_root);
  const std::vector<std::string> lines = reference_lines(input);

  // What each item gives, decoded on its own.
  std::vector<ItemResult> expected;
  for (const std::string& line : lines) {
    ItemResult result;
    if (line.size() <= longest) decode_item(prefixes, line, result);
    FUZZ_REQUIRE(result.output.find_first_of("\r\n") == std::string::npos);
    FUZZ_REQUIRE(result.output.empty() || result.error.empty());
    expected.push_back(result);
  }
  const auto decode = [&](std::string_view item, ItemResult& result) { decode_item(prefixes, item, result); };

  // Standard input: the too long fail without being decoded.
  std::istringstream in(input);
  std::ostringstream out, errors;
  const int status = convert_lines(in, decode, out, errors, longest);
  const std::vector<std::string> outputs = lines_of(out.str());
  FUZZ_REQUIRE(outputs.size() == lines.size());
  std::vector<std::size_t> failed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    FUZZ_REQUIRE(outputs[i] == expected[i].output);
    if (lines[i].size() > longest || !expected[i].error.empty()) failed.push_back(i + 1);
  }
  require_messages(errors.str(), failed, "line");
  FUZZ_REQUIRE(status == (failed.empty() ? 0 : 1));

  // The same lines read whole first, and answered one by one.
  std::istringstream again(input);
  const std::vector<NamedItem> items = input_items(again, longest);
  FUZZ_REQUIRE(items.size() == lines.size());
  std::ostringstream reported, report_errors;
  for (std::size_t i = 0; i < items.size(); ++i) {
    FUZZ_REQUIRE(items[i].kind == "line" && items[i].number == i + 1);
    FUZZ_REQUIRE(items[i].error.empty() == (lines[i].size() <= longest));
    FUZZ_REQUIRE(items[i].error.empty() ? items[i].text == lines[i] : items[i].text.empty());
    ItemResult result = expected[i];
    if (!items[i].error.empty()) result.error = items[i].error;
    FUZZ_REQUIRE(report_item(items[i], result, reported, report_errors) == result.error.empty());
  }
  FUZZ_REQUIRE(reported.str() == out.str());
  require_messages(report_errors.str(), failed, "line");

  // The lines as arguments: nothing is too long there.
  const std::vector<NamedItem> arguments = argument_items(lines);
  FUZZ_REQUIRE(arguments.size() == lines.size());
  std::ostringstream argument_out, argument_errors;
  const int argument_status = convert_arguments(lines, decode, argument_out, argument_errors);
  const std::vector<std::string> argument_outputs = lines_of(argument_out.str());
  FUZZ_REQUIRE(argument_outputs.size() == lines.size());
  std::vector<std::size_t> failed_arguments;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    FUZZ_REQUIRE(arguments[i].kind == "argument" && arguments[i].number == i + 1 &&
                 arguments[i].text == lines[i]);
    ItemResult result;
    decode_item(prefixes, lines[i], result);
    FUZZ_REQUIRE(argument_outputs[i] == result.output);
    if (!result.error.empty()) failed_arguments.push_back(i + 1);
  }
  require_messages(argument_errors.str(), failed_arguments, "argument");
  FUZZ_REQUIRE(argument_status == (failed_arguments.empty() ? 0 : 1));
  return 0;
}
