#pragma once
// What the desktop tests copy as a user would: Thunder links written the way
// a web page carries them (the address's UTF-8 bytes), and a text that holds
// no link.
#include <QString>

namespace mirevo::testing {

inline QString thunder_link(const QString& address) {
  return "thunder://" + QString::fromLatin1(("AA" + address.toUtf8() + "ZZ").toBase64());
}

inline const QString first_address = "http://example.org/first.iso";
inline const QString second_address = "http://example.org/second.iso";
inline const QString sentence = QString::fromUtf8("一句话，不是链接");

}  // namespace mirevo::testing
