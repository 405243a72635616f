#pragma once
// Runs a conversion over the items of the command line, or over standard input
// one line at a time, writing exactly one output line per item.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli_convert.h"
#include "app/cli_line_reader.h"

namespace mirevo::cli {

// Fills `result`, which comes empty: one result serves every item, so its
// buffers are allocated once.
using ItemConversion = std::function<void(std::string_view item, ItemResult& result)>;

// A failed item leaves an empty output line and a message naming it on `errors`.
// Returns the exit status: 0 when every item succeeded, else 1.
int convert_arguments(const std::vector<std::string>& items, const ItemConversion& convert, std::ostream& out,
                      std::ostream& errors);

// Lines end with CR, LF or CR LF. Streams: memory stays bounded however many
// lines come and however long they are (a line longer than `longest` fails
// without being converted), and output is flushed whenever the input has
// nothing more ready.
int convert_lines(std::istream& in, const ItemConversion& convert, std::ostream& out, std::ostream& errors,
                  std::size_t longest = longest_item);

// An item with what names it in messages ("argument 2", "line 5"), for work
// that answers each item later rather than at once.
struct NamedItem {
  std::string text;
  std::string kind;  // "argument" or "line"
  std::size_t number = 0;
  std::string error;  // set when the item cannot be tried at all (a line too long)
};

std::vector<NamedItem> argument_items(const std::vector<std::string>& items);
// Reads the whole input first.
std::vector<NamedItem> input_items(std::istream& in, std::size_t longest = longest_item);

// The item's output line on `out` (flushed: the answer may be long in coming)
// and, when it failed, a message naming it on `errors`. True when it succeeded.
bool report_item(const NamedItem& item, const ItemResult& result, std::ostream& out, std::ostream& errors);

}  // namespace mirevo::cli
