#pragma once
// The special-link schemes, both directions, and the one table that tells
// every part of the program what a scheme is: its prefix, its command-line
// name, its builder and decoder, and whether the desktop may open it.
#include <span>
#include <string_view>

#include "core/text.h"

namespace mirevo {

// Written exactly so: the letter case is part of each format.
inline constexpr std::string_view thunder_prefix = "Thunder://";
inline constexpr std::string_view flashget_prefix = "Flashget://";
inline constexpr std::string_view qqdl_prefix = "qqdl://";
inline constexpr std::string_view fs2you_prefix = "Fs2you://";
// FlashGet's form of an ed2k link: flashgetx://|mhts|<Base64 name>|<size>|<hash>|/
inline constexpr std::string_view flashgetx_prefix = "flashgetx://";

// The builders carry an address holding only characters of code page 936 in
// its GBK bytes, any other in UTF-8 (see payload_for_address).
Text build_thunder_link(std::string_view address);
Text build_flashget_link(std::string_view address);
Text build_qqdl_link(std::string_view address);
Text build_fs2you_link(std::string_view address);

// The decoders drop the prefix by count without checking it, read the
// payload leniently (see link_reader.h), follow a link carried inside the
// link, and give the address as a program text with every character kept;
// the empty text when the link holds no address.
Text decode_thunder_link(std::string_view link);
Text decode_flashget_link(std::string_view link);
Text decode_qqdl_link(std::string_view link);
Text decode_fs2you_link(std::string_view link);
Text decode_flashgetx_link(std::string_view link);

using LinkBuilder = Text (*)(std::string_view address);
using LinkDecoder = Text (*)(std::string_view link);

enum class Wrapping { thunder, flashget, plain, rayfile, ed2k };

struct LinkScheme {
  std::string_view name;    // as the command line and the desktop spell it
  std::string_view prefix;  // as links are written
  Wrapping wrapping;        // how the payload carries the address
  LinkBuilder build;        // nullptr: links of this form are only read
  LinkDecoder decode;
  // How help texts and notices name the program the links are for, in English
  // and in Chinese (UTF-8); a form that is only read names none.
  std::string_view product;
  std::string_view product_in_chinese;
  std::string_view tail;  // written after the payload
};

// Thunder, FlashGet, QQ Whirlwind, RayFile, then the FlashGet ed2k form.
std::span<const LinkScheme> link_schemes();

// By command-line name, letter case ignored; nullptr when there is none.
const LinkScheme* scheme_named(std::string_view name);
// By prefix written exactly as in the table; nullptr for any other text.
const LinkScheme* scheme_with_prefix(std::string_view prefix);
// The scheme whose prefix (any letter case) begins the text, or nullptr.
const LinkScheme* scheme_beginning(std::string_view text);

// Whether "立即下载" may hand the address to the desktop: ordinary download
// addresses (http, https, ftp, magnet, ed2k) and the special links; never a
// scheme that can run a program or open a local file. Letter case ignored.
bool may_be_opened(std::string_view address);

}  // namespace mirevo
