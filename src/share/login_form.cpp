/*
 * Writes the login form's body, percent-encoding the values byte by byte so that no "&" or "=" in
 * a password can split a field.
 */
#include "share/login_form.h"

namespace mirevo {
namespace {

bool stays_as_is(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

}  // namespace

Text form_encode(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  Text out;
  out.reserve(bytes.size() * 3);
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (stays_as_is(c)) {
      out += byte;
    } else if (c == ' ') {
      out += '+';
    } else {
      // Byte 0xB5 becomes "%B5"; c is unsigned, so the shift yields an index from 0 to 15.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

Text login_form_body(std::string_view account, std::string_view password, const ServiceEndpoints& endpoints) {
  // The field names are already encoded, and so are the two endpoint values; a second pass would
  // turn each "%" into "%25".
  return "login%5Baccount%5D=" + form_encode(trim_spaces(account)) +
         "&login%5Bpasswd%5D=" + form_encode(trim_spaces(password)) +
         "&login%5Btime%5D=on&back=" + endpoints.back_value() + "&goto=" + endpoints.goto_value();
}

}  // namespace mirevo
