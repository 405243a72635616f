/*
 * Runs a conversion over command-line arguments or input lines, or gathers them as named items for
 * a caller that answers later. Either way each item gives one output line, empty when it failed,
 * and failures are worded by the same function, so both ways report alike. Numbers start at 1 and
 * count failed items too.
 */
#include "app/cli_items.h"

#include <ostream>
#include <string>

#include "app/cli_line_reader.h"
#include "app/cli_translation.h"
#include "core/shown_text.h"

namespace mirevo::cli {
namespace {

// Output lines are gathered and written a mebibyte at a time: a million short
// lines written one by one cost the kernel more than decoding them.
class OutputLines {
 public:
  explicit OutputLines(std::ostream& out) : out_(out) {}
  // A copy would hold the same pending lines and write them a second time.
  OutputLines(const OutputLines&) = delete;
  OutputLines& operator=(const OutputLines&) = delete;
  // Lines still pending are written here, so the stream has to outlive this object.
  ~OutputLines() { write_pending(); }

  void add(std::string_view line) {
    pending_.append(line);
    pending_ += '\n';
    // Whole lines are gathered, so a write can be larger than the capacity of 1048576 bytes by
    // part of the last line.
    if (pending_.size() >= capacity) write_pending();
  }

  void flush() {
    write_pending();
    out_.flush();
  }

 private:
  static constexpr std::size_t capacity = std::size_t{1} << 20;

  void write_pending() {
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
  }

  std::ostream& out_;
  std::string pending_;
};

// Empty again, its buffers kept.
void clear(ItemResult& result) {
  result.output.clear();
  result.error.clear();
}

// Whether the item succeeded; when not, the message naming it.
bool tell_failure(const ItemResult& result, std::string_view item_kind, std::size_t number,
                  std::ostream& errors) {
  if (result.error.empty()) return true;
  // Any kind other than "line" is worded as an argument.
  const std::string place =
      item_kind == "line" ? cli_text("items", "line %1: %2") : cli_text("items", "argument %1: %2");
  errors << "mirevo-cli: " << with_arguments(place, {std::to_string(number), result.error}) << '\n';
  return false;
}

bool write_result(const ItemResult& result, std::string_view item_kind, std::size_t number, OutputLines& out,
                  std::ostream& errors) {
  out.add(result.output);
  return tell_failure(result, item_kind, number, errors);
}

std::string size_text(std::size_t bytes) {
  constexpr std::size_t mebibyte = std::size_t{1024} * 1024;
  // Only whole mebibytes are shortened: 16777216 gives "16 MiB", while 1500000 gives "1500000
  // bytes".
  if (bytes >= mebibyte && bytes % mebibyte == 0) return std::to_string(bytes / mebibyte) + " MiB";
  return with_arguments(cli_text("items", "%1 bytes"), {std::to_string(bytes)});
}

std::string too_long_error(std::size_t longest) {
  return with_arguments(cli_text("items", "longer than %1, skipped"), {size_text(longest)});
}

}  // namespace

int convert_arguments(const std::vector<std::string>& items, const ItemConversion& convert, std::ostream& out,
                      std::ostream& errors) {
  bool all_good = true;
  OutputLines lines(out);
  ItemResult result;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // One result serves all items to reuse its buffers. Without this, the error of a failed item
    // would still be there for the next one.
    clear(result);
    convert(items[i], result);
    // &= calls write_result for every item; with && the output would stop after the first failure.
    all_good &= write_result(result, "argument", i + 1, lines, errors);
  }
  return all_good ? 0 : 1;
}

int convert_lines(std::istream& in, const ItemConversion& convert, std::ostream& out, std::ostream& errors,
                  std::size_t longest) {
  bool all_good = true;
  OutputLines lines(out);
  LineReader reader(in, longest);
  InputLine line;
  ItemResult result;
  for (std::size_t number = 1; reader.next(line); ++number) {
    // Flushing only when no more input is ready keeps batch work fast and
    // still answers a line typed or piped in one at a time at once.
    const bool flush_after = !reader.more_ready();
    clear(result);
    // An overlong line is not converted but still gets its empty output line, which keeps output
    // and input aligned.
    if (line.too_long) {
      result.error = too_long_error(longest);
    } else {
      convert(line.text, result);
    }
    all_good &= write_result(result, "line", number, lines, errors);
    if (flush_after) lines.flush();
  }
  return all_good ? 0 : 1;
}

std::vector<NamedItem> argument_items(const std::vector<std::string>& items) {
  std::vector<NamedItem> named;
  for (std::size_t i = 0; i < items.size(); ++i) named.push_back({items[i], "argument", i + 1, ""});
  return named;
}

std::vector<NamedItem> input_items(std::istream& in, std::size_t longest) {
  std::vector<NamedItem> named;
  LineReader reader(in, longest);
  InputLine line;
  for (std::size_t number = 1; reader.next(line); ++number) {
    // An overlong line stays in the list with its error set, so that the lines after it keep their
    // numbers.
    named.push_back({std::string(line.text), "line", number, line.too_long ? too_long_error(longest) : ""});
  }
  return named;
}

bool report_item(const NamedItem& item, const ItemResult& result, std::ostream& out, std::ostream& errors) {
  // The output line is flushed before the message is written, so the two appear in that order on a
  // shared terminal.
  out << result.output << '\n' << std::flush;
  return tell_failure(result, item.kind, item.number, errors);
}

}  // namespace mirevo::cli
