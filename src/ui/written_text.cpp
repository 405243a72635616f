/*
 * Keeps one pair of bytes and shown text, and read returns the bytes only on an exact match.
 */
#include "ui/written_text.h"

#include "web/program_text.h"

namespace mirevo {

void WrittenText::remember(const Text& bytes, const QString& shown) {
  bytes_ = bytes;
  shown_ = shown;
  written_ = true;
}

Text WrittenText::read(const QString& shown) const {
  if (written_ && shown == shown_) return bytes_;
  return to_program_text(shown);
}

}  // namespace mirevo
