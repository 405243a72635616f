#pragma once
// The special-link schemes, both directions, and the one table, plain data,
// that tells every part of the program what a scheme is: its prefix, its
// wrapper, its command-line name, whether links of it are built, and which
// download addresses the desktop and an engine take.
#include <cstddef>
#include <optional>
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

// What the Base64 payload carries: the address in its wrapper; the RayFile
// address with its file's name and size after a bar; or, for the ed2k form,
// no Base64 payload but the name between ed2k's own fields.
enum class PayloadForm { wrapped, rayfile, ed2k };

// Written around the address before it is encoded. A reader cuts it off only
// where it stands whole, and takes `closing_also` for the closing too.
struct Wrapper {
  std::string_view opening;
  std::string_view closing;
  std::string_view closing_also;
  // No address ends with the closing: a text that does but lacks the opening
  // is a wrapper that lost its start, not an address.
  bool closing_ends_no_address = false;

  bool empty() const { return opening.empty() && closing.empty(); }
};

struct LinkScheme {
  std::string_view name;    // as the command line and the desktop spell it
  std::string_view prefix;  // as links are written
  PayloadForm form;         // how the payload carries the address
  Wrapper wrapper;          // around the address inside the payload
  bool built;               // false: links of this form are only read
  // How help texts and notices name the program the links are for, in English
  // and in Chinese (UTF-8); a form that is only read names none.
  std::string_view product;
  std::string_view product_in_chinese;
  // Written after the payload: "&" and digits, which readers take with the
  // link whatever the digits ("&amp;" for the "&" too); empty for none.
  std::string_view tail;
};

// Thunder, FlashGet, QQ Whirlwind, RayFile, then the FlashGet ed2k form.
std::span<const LinkScheme> link_schemes();

// The link of the scheme (one that is built) for an address, and the address
// a link of the scheme carries, as the named builders and decoders above.
Text link_for_address(const LinkScheme& scheme, std::string_view address);
Text address_in_link(const LinkScheme& scheme, std::string_view link);

// By command-line name, letter case ignored; nullptr when there is none.
const LinkScheme* scheme_named(std::string_view name);
// The scheme whose prefix (any letter case) begins the text, or nullptr.
const LinkScheme* scheme_beginning(std::string_view text);

// Where the next special link's prefix (any letter case) stands, from `from`
// on, stepping over two-byte characters.
struct PrefixInText {
  const LinkScheme* scheme;
  std::size_t at;
};
std::optional<PrefixInText> next_scheme_prefix(std::string_view text, std::size_t from = 0);

// Whether "立即下载" may hand the address to the desktop: ordinary download
// addresses (http, https, ftp, magnet, ed2k) and the special links; never a
// scheme that can run a program or open a local file. Letter case ignored.
bool may_be_opened(std::string_view address);
// Whether a download engine fetches the address itself (http, https, ftp,
// sftp, magnet); the desktop's handlers take the others. Letter case ignored.
bool engine_fetches(std::string_view address);

}  // namespace mirevo
