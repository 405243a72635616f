#include "app/cli_line_reader.h"

#include <algorithm>
#include <istream>
#include <string>
#include <string_view>

namespace mirevo::cli {
namespace {

using Traits = std::char_traits<char>;

}  // namespace

LineReader::LineReader(std::istream& in, std::size_t longest) : input_(*in.rdbuf()), longest_(longest) {}

bool LineReader::fill() {
  if (taken_ < buffer_.size()) return true;
  constexpr std::streamsize chunk = std::streamsize{64} * 1024;
  buffer_.clear();
  taken_ = 0;
  const std::streamsize ready = input_.in_avail();
  if (ready > 0) {
    buffer_.resize(static_cast<std::size_t>(std::min(ready, chunk)));
    buffer_.resize(
        static_cast<std::size_t>(input_.sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size()))));
  } else {
    const Traits::int_type c = input_.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return false;
    buffer_.push_back(Traits::to_char_type(c));
  }
  return !buffer_.empty();
}

bool LineReader::next(InputLine& line) {
  line.text.clear();
  line.too_long = false;
  // The LF of a CR LF pair is taken only now, so a line ended by a lone CR
  // is answered without waiting for what follows it.
  if (after_cr_ && fill() && buffer_[taken_] == '\n') ++taken_;
  after_cr_ = false;
  if (!fill()) return false;
  while (fill()) {
    const std::string_view ready = std::string_view(buffer_).substr(taken_);
    // Looking for CR only before the next LF keeps each byte read about once.
    std::size_t end = ready.find('\n');
    end = ready.substr(0, end).find('\r');
    if (end == std::string_view::npos) end = ready.find('\n');
    const std::string_view piece = ready.substr(0, end);
    if (!line.too_long && line.text.size() + piece.size() > longest_) {
      line.too_long = true;
      std::string().swap(line.text);
    }
    if (!line.too_long) line.text.append(piece);
    taken_ += piece.size();
    if (end != std::string_view::npos) {
      after_cr_ = ready[end] == '\r';
      ++taken_;
      return true;
    }
  }
  return true;
}

bool LineReader::more_ready() const { return taken_ < buffer_.size() || input_.in_avail() > 0; }

}  // namespace mirevo::cli
