#include "app/cli_line_reader.h"

#include <istream>
#include <string>

namespace mirevo::cli {
namespace {

using Traits = std::char_traits<char>;

}  // namespace

LineReader::LineReader(std::istream& in, std::size_t longest) : input_(*in.rdbuf()), longest_(longest) {}

bool LineReader::next(InputLine& line) {
  line.text.clear();
  line.too_long = false;
  // The LF of a CR LF pair is taken only now, so a line ended by a lone CR
  // is answered without waiting for what follows it.
  if (after_cr_ && input_.sgetc() == '\n') input_.sbumpc();
  after_cr_ = false;
  if (Traits::eq_int_type(input_.sgetc(), Traits::eof())) return false;
  for (;;) {
    const Traits::int_type c = input_.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof()) || c == '\n') break;
    if (c == '\r') {
      after_cr_ = true;
      break;
    }
    if (line.too_long) continue;
    if (line.text.size() == longest_) {
      line.too_long = true;
      std::string().swap(line.text);
      continue;
    }
    line.text.push_back(Traits::to_char_type(c));
  }
  return true;
}

bool LineReader::more_ready() const { return input_.in_avail() > 0; }

}  // namespace mirevo::cli
