/*
 * Cuts a stream into lines out of one fixed buffer. next() hands a line out in place and gathers
 * it in spill_ only when the bytes read end before the line does. taken_, filled_ and next_cr_ are
 * offsets into that buffer, and fill() renews them together once every byte is taken.
 */
#include "app/cli_line_reader.h"

#include <algorithm>
#include <istream>

namespace mirevo::cli {
namespace {

using Traits = std::char_traits<char>;

constexpr std::size_t chunk = std::size_t{256} * 1024;

}  // namespace

LineReader::LineReader(std::istream& in, std::size_t longest)
    : input_(*in.rdbuf()), longest_(longest), buffer_(std::make_unique_for_overwrite<char[]>(chunk)) {}

bool LineReader::fill() {
  if (taken_ < filled_) return true;
  taken_ = 0;
  filled_ = 0;
  const std::streamsize ready = input_.in_avail();
  if (ready > 0) {
    const auto wanted = static_cast<std::streamsize>(std::min(static_cast<std::size_t>(ready), chunk));
    filled_ = static_cast<std::size_t>(std::max<std::streamsize>(input_.sgetn(buffer_.get(), wanted), 0));
  } else {
    // Nothing is known to be ready, so wait for one byte; asking sgetn for a whole chunk could
    // hold a typed line back until the chunk was full.
    const Traits::int_type c = input_.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return false;
    buffer_[0] = Traits::to_char_type(c);
    filled_ = 1;
  }
  next_cr_ = cr_from(0);
  return filled_ > 0;
}

bool LineReader::next(InputLine& line) {
  line.text = {};
  line.too_long = false;
  spill_.clear();
  // The LF of a CR LF pair is taken only now, so a line ended by a lone CR
  // is answered without waiting for what follows it.
  if (after_cr_ && fill() && buffer_[taken_] == '\n') ++taken_;
  after_cr_ = false;
  // Tested after the LF is dropped, so "a\r\n" gives one line and not an empty second one.
  if (!fill()) return false;
  while (fill()) {
    const std::string_view ready(buffer_.get() + taken_, filled_ - taken_);
    // A CR still ahead stays valid across LF lines: in "a\nb\rc" next_cr_ is 3 for both of the
    // first two lines.
    if (next_cr_ < taken_) next_cr_ = cr_from(taken_);
    const std::size_t cr = next_cr_ - taken_;
    const std::size_t end = std::min(ready.find('\n'), cr < ready.size() ? cr : std::string_view::npos);
    const std::string_view piece = ready.substr(0, end);
    taken_ += piece.size();
    const bool ended = end != std::string_view::npos;
    if (ended) {
      after_cr_ = ready[end] == '\r';
      ++taken_;
    }
    // Checked before appending, so spill_ never outgrows longest_: with a limit of 5, 3 bytes
    // gathered and a piece of 3 make 6, too long. The swap gives the memory back, which clear()
    // need not do.
    if (!line.too_long && spill_.size() + piece.size() > longest_) {
      line.too_long = true;
      std::string().swap(spill_);
    }
    if (!line.too_long) {
      // Nearly every line lies whole in the bytes read: it is handed out in place.
      if (ended && spill_.empty()) {
        line.text = piece;
        return true;
      }
      spill_.append(piece);
    }
    if (ended) break;
  }
  if (!line.too_long) line.text = spill_;
  return true;
}

std::size_t LineReader::cr_from(std::size_t at) const {
  const std::string_view rest(buffer_.get() + at, filled_ - at);
  return at + std::min(rest.find('\r'), rest.size());
}

bool LineReader::more_ready() const { return taken_ < filled_ || input_.in_avail() > 0; }

}  // namespace mirevo::cli
