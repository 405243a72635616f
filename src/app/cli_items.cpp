#include "app/cli_items.h"

#include <istream>
#include <ostream>

namespace mirevo::cli {
namespace {

bool write_result(const ItemResult& result, std::string_view item_kind, std::size_t number, std::ostream& out,
                  std::ostream& errors) {
  out << result.output << '\n';
  if (result.error.empty()) return true;
  errors << "mirevo-cli: " << item_kind << ' ' << number << ": " << result.error << '\n';
  return false;
}

}  // namespace

int convert_arguments(const std::vector<std::string>& items, const ItemConversion& convert, std::ostream& out,
                      std::ostream& errors) {
  bool all_good = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    all_good &= write_result(convert(items[i]), "argument", i + 1, out, errors);
  }
  return all_good ? 0 : 1;
}

int convert_lines(std::istream& in, const ItemConversion& convert, std::ostream& out, std::ostream& errors) {
  bool all_good = true;
  std::string line;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Flushing only when no more input is ready keeps batch work fast and
    // still answers a line typed or piped in one at a time at once.
    const bool flush_after = in.rdbuf()->in_avail() <= 0;
    all_good &= write_result(convert(line), "line", number, out, errors);
    if (flush_after) out.flush();
  }
  return all_good ? 0 : 1;
}

}  // namespace mirevo::cli
