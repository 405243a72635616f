#pragma once
// The four special-link schemes, both directions. Pure functions; the decoders
// drop the prefix and the wrappers by count without checking them.
#include <string_view>

#include "core/text.h"

namespace mirevo {

// Written exactly so: the letter case is part of each format.
inline constexpr std::string_view thunder_prefix = "Thunder://";
inline constexpr std::string_view flashget_prefix = "Flashget://";
inline constexpr std::string_view qqdl_prefix = "qqdl://";
inline constexpr std::string_view fs2you_prefix = "Fs2you://";

Text build_thunder_link(std::string_view address);
Text build_flashget_link(std::string_view address);
Text build_qqdl_link(std::string_view address);
Text build_fs2you_link(std::string_view address);

Text decode_thunder_link(std::string_view link);
Text decode_flashget_link(std::string_view link);
Text decode_qqdl_link(std::string_view link);
Text decode_fs2you_link(std::string_view link);

// The decoder of the scheme whose prefix is given exactly as written above;
// nullptr for any other text.
using LinkDecoder = Text (*)(std::string_view link);
LinkDecoder decoder_for_prefix(std::string_view prefix);

}  // namespace mirevo
