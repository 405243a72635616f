#include "links/schemes.h"

#include <initializer_list>

#include "links/base64.h"

namespace mirevo {
namespace {

constexpr std::string_view flashget_wrapper = "[FLASHGET]";
constexpr std::string_view flashget_suffix = "&2011";

Text join(std::initializer_list<std::string_view> parts) {
  Text out;
  for (const std::string_view part : parts) out.append(part);
  return out;
}

// Decoded payload as a text: it ends at the first zero byte.
Text decoded_text(std::string_view payload) { return bytes_to_text(base64_decode(payload)); }

}  // namespace

Text build_thunder_link(std::string_view address) {
  return join({thunder_prefix, base64_encode(join({"AA", address, "ZZ"}))});
}

Text build_flashget_link(std::string_view address) {
  return join(
      {flashget_prefix, base64_encode(join({flashget_wrapper, address, flashget_wrapper})), flashget_suffix});
}

Text build_qqdl_link(std::string_view address) { return join({qqdl_prefix, base64_encode(address)}); }

Text build_fs2you_link(std::string_view address) { return join({fs2you_prefix, base64_encode(address)}); }

Text decode_thunder_link(std::string_view link) {
  const Text d = decoded_text(right_part(link, length_of(link) - length_of(thunder_prefix)));
  return mid_part(d, 3, length_of(d) - 4);
}

Text decode_flashget_link(std::string_view link) {
  const int n = length_of(link);
  const int start = length_of(flashget_prefix) + 1;
  const int ampersand = find_in_text(link, "&", length_of(flashget_prefix), true);
  const Text payload =
      ampersand == -1 ? mid_part(link, start, n - start + 1) : mid_part(link, start, ampersand - start);
  const Text d = decoded_text(payload);
  const int wrapper = length_of(flashget_wrapper);
  return mid_part(d, wrapper + 1, length_of(d) - 2 * wrapper);
}

Text decode_qqdl_link(std::string_view link) {
  return decoded_text(right_part(link, length_of(link) - length_of(qqdl_prefix)));
}

Text decode_fs2you_link(std::string_view link) {
  Text d = decoded_text(right_part(link, length_of(link) - length_of(fs2you_prefix)));
  // The address ends at the first bar from position 11 on; what follows is the
  // file's name and size, and the link leaves out the address's scheme.
  const int bar = find_in_text(d, "|", 11, true);
  if (bar == -1) return d;
  return "Http://" + left_part(d, bar - 1);
}

LinkDecoder decoder_for_prefix(std::string_view prefix) {
  if (prefix == thunder_prefix) return decode_thunder_link;
  if (prefix == flashget_prefix) return decode_flashget_link;
  if (prefix == qqdl_prefix) return decode_qqdl_link;
  if (prefix == fs2you_prefix) return decode_fs2you_link;
  return nullptr;
}

}  // namespace mirevo
