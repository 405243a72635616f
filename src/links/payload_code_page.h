#pragma once
// The bytes a special link carries: whether they may be given out as an
// address, and what a link carries for an address.
#include <optional>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "core/text.h"

namespace mirevo {

// Whether decoded bytes may be given out as an address: text in their code
// page, with no control character (C0, DEL or C1) and no U+FFFD, the mark a
// failed conversion left before the link was made.
bool is_clean_text(std::string_view bytes);
// The code page of bytes that are clean text, found while checking them; none
// for any other.
std::optional<CodePage> clean_code_page(std::string_view bytes);
// The same; for clean GBK text its UTF-8 is appended to `utf8_of_gbk` as well,
// made while checking it (nothing is appended for any other bytes).
std::optional<CodePage> clean_code_page(std::string_view bytes, std::string& utf8_of_gbk);

// The decoded bytes as a program text, every character kept; the second form
// for bytes whose code page is already known.
Text program_text_from_payload(std::string_view bytes);
Text program_text_from_payload(std::string_view bytes, CodePage code_page);

// What a link carries for a program text: its GBK bytes when they read back
// as GBK, else its UTF-8 when that reads back as UTF-8, else its four-byte
// form (the text then only has characters below U+0800 that GBK lacks, whose
// UTF-8 would be read as GBK). Whichever it is, code_page_of and
// program_text_from_payload give the text back.
Bytes payload_for_address(std::string_view address);

}  // namespace mirevo
