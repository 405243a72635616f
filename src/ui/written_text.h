#pragma once
#include <QString>

#include "core/text.h"

namespace mirevo {

// The clipboard, which shows program texts in Unicode to every program. A
// decoded link may carry bytes that are not code page 936; as long as the
// place still shows what the program wrote there, reading it gives back the
// very bytes written, not their lossy round trip through Unicode.
class WrittenText {
 public:
  // `shown` is what the place reads right after the write (an edit box may
  // normalise line breaks).
  void remember(const Text& bytes, const QString& shown);
  Text read(const QString& shown) const;

 private:
  Text bytes_;
  QString shown_;
  bool written_ = false;
};

}  // namespace mirevo
