#include "share/mirror_list.h"

namespace mirevo {
namespace {

// The JSON escapes of 电信 (telecom) and 联通 (unicom) once backslashes are gone.
constexpr std::string_view telecom_description = "u7535u4fe1";
constexpr std::string_view unicom_description = "u8054u901a";

}  // namespace

ShareMirrors read_mirror_list(RegexMatcher& matcher, std::string_view answer) {
  ShareMirrors mirrors;
  const int count = matcher.execute(replace_every(bytes_to_text(answer), "\\"));
  for (int i = 1; i <= count; ++i) {
    const Text description = matcher.submatch_text(i, 2);
    Text address = matcher.submatch_text(i, 1);
    if (description == telecom_description) mirrors.telecom = address;
    if (description == unicom_description) mirrors.unicom = address;
    mirrors.backup = std::move(address);
  }
  return mirrors;
}

}  // namespace mirevo
