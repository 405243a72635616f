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

Exit status: 0 every item converted or handed over, 1 some item failed, 2 usage
error.

Examples:
  mirevo-cli encode thunder http://example/a.zip
  mirevo-cli decode < links.txt > addresses.txt
  mirevo-cli resolve http://u.115.com/file/abc123
  mirevo-cli download --wait < links.txt > gids.txt)";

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

constexpr const char* download_details = R"(
download: hands each item to aria2 as a download task and prints the task's
id (GID). A special link is decoded as decode does, and the server is asked
for the very bytes the link carried (GBK or UTF-8); a share page of the 115
service is resolved as resolve does, and its telecom mirror goes with the
saved login; any other item is an address (http, https, ftp, sftp or magnet).
The file is saved under the name the address or the share page shows. aria2
cannot download ed2k links: such an item fails. aria2's address comes from
--rpc, else MIREVO_ARIA2_RPC, else the window's download settings, else
http://127.0.0.1:6800/jsonrpc; its secret from MIREVO_ARIA2_SECRET, else the
desktop's secret store. Once aria2 does not answer or refuses the secret, the
items after fail without being tried. --wait follows the tasks until they
end, with a line on standard error for each and a progress bar when standard
error is a terminal; a task that fails makes the exit status 1.)";

constexpr const char* short_usage =
    "Usage: mirevo-cli encode SCHEME [ADDRESS...]\n"
    "       mirevo-cli decode [LINK...]\n"
    "       mirevo-cli resolve SHARE-ADDRESS\n"
    "       mirevo-cli download [--rpc URL] [--wait] [ITEM...]\n"
    "Run mirevo-cli --help for more.\n";

}  // namespace mirevo::cli
