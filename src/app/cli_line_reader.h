#pragma once
// Standard input as items, one a line. CR, LF and CR LF each end a line, so
// files from any system split the same way. Memory stays bounded by the
// longest item allowed: the rest of a longer line is read and thrown away.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace mirevo::cli {

// Far longer than any address or link; a line past it is no item of ours.
inline constexpr std::size_t longest_item = std::size_t{16} * 1024 * 1024;

struct InputLine {
  std::string_view text;  // without its line end; empty when too long; valid until the next line
  bool too_long = false;  // the line held more than the longest item
};

class LineReader {
 public:
  explicit LineReader(std::istream& in, std::size_t longest = longest_item);

  // The next line; false at the end of the input. A last line without a line
  // end still counts; an empty input has no line.
  bool next(InputLine& line);

  // Whether more input can be read without waiting.
  bool more_ready() const;

 private:
  // Makes at least one byte ready unless the input has ended, waiting for no
  // more than one: a line typed at a terminal is answered at once.
  bool fill();
  // Where the first CR at or after `at` stands in the bytes read, or `filled_`.
  std::size_t cr_from(std::size_t at) const;

  std::streambuf& input_;
  std::size_t longest_;
  bool after_cr_ = false;  // an LF right after a CR belongs to the line before
  // Bytes read from `input_` in one go; lines are cut from them whole rather
  // than a byte at a time, which cost more than decoding the link.
  std::unique_ptr<char[]> buffer_;
  std::size_t filled_ = 0;  // how many bytes of `buffer_` were read
  std::size_t taken_ = 0;   // where the bytes not yet taken begin
  std::string spill_;       // a line that runs past the bytes read, gathered
  // Where the next CR of the bytes read stands (`filled_` when none): looked
  // for once per CR rather than once per line, as most input holds none.
  std::size_t next_cr_ = 0;
};

}  // namespace mirevo::cli
