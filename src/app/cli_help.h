#pragma once
// The texts of mirevo-cli's help and usage messages.
#include <string>

namespace mirevo::cli {

// The parts that name the schemes are made from the scheme table.
std::string overview();
std::string encode_details();
std::string decode_details();

constexpr const char* common_details = R"(
Items: the arguments or, when there are none, the lines of standard input (CR,
LF or CR LF ends; a line over 16 MiB fails), read and answered one at a time.
Each item gives exactly one line of output, in order. Text is UTF-8 on the
terminal. A failed item gives an empty line, so output stays aligned with the
input, and a message naming its argument or line number on standard error.

Exit status: 0 every item converted, 1 some item failed, 2 usage error.

Examples:
  mirevo-cli encode thunder http://example/a.zip
  mirevo-cli decode < links.txt > addresses.txt
  mirevo-cli resolve http://u.115.com/file/abc123)";

constexpr const char* resolve_details = R"(
resolve: fetches a share page of the 115 file-sharing service with the login
cookies the window program saved, and prints the file's name, size and upload
time and its telecom, unicom and backup mirror addresses, one labelled line
each. There is no login from the terminal: a page served to a guest, an
expired or missing share, an answer that is no share page, a query that lists
no mirror and a network failure print the window's message on standard error
and exit with 1; an address that is no share page exits with 2.
MIREVO_WEB_ROOT and MIREVO_LOGIN_URL point it at another server, as they do
the window program.)";

constexpr const char* short_usage =
    "Usage: mirevo-cli encode SCHEME [ADDRESS...]\n"
    "       mirevo-cli decode [LINK...]\n"
    "       mirevo-cli resolve SHARE-ADDRESS\n"
    "Run mirevo-cli --help for more.\n";

}  // namespace mirevo::cli
