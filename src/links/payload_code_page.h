#pragma once
// Which code page the bytes a special link carries are in. Older sites and
// the download managers themselves write GBK; most generators since about
// 2015 write UTF-8. Short GBK names are often valid UTF-8 of two-byte
// sequences (小说 is), so only a three- or four-byte sequence counts as
// evidence of UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace mirevo {

enum class CodePage { gbk, utf8 };

// UTF-8 when the bytes are strict UTF-8 holding at least one three- or
// four-byte sequence; GBK (the program's own code page) otherwise.
CodePage payload_code_page(std::string_view bytes);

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
// UTF-8 would be read as GBK). Whichever it is, payload_code_page and
// program_text_from_payload give the text back.
Bytes payload_for_address(std::string_view address);

}  // namespace mirevo
