#include "share/text_between.h"

namespace mirevo {

Text text_between(std::string_view text, std::string_view left, std::string_view right) {
  if (right.empty()) {
    const int p = find_in_text(text, left);
    if (p == -1) return {};
    return mid_part(text, p + length_of(left), length_of(text));
  }
  if (left.empty()) {
    const int p = find_in_text(text, right);
    return p == -1 ? Text() : left_part(text, p - 1);
  }
  const int p = find_in_text(text, left);
  if (p == -1) return {};
  const Text tail = mid_part(text, p + length_of(left), length_of(text));
  // A missing right marker gives -1, and so a count below zero: the empty text.
  return left_part(tail, find_in_text(tail, right) - 1);
}

}  // namespace mirevo
