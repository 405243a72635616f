// mirevo-cli: the link conversions of the window for scripts and batch work.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli_convert.h"
#include "app/cli_items.h"
#include "app/cli_resolve.h"
#include "share/cookie_file.h"
#include "share/service_endpoints.h"
#include "links/recognised_link.h"

namespace {

using namespace mirevo;
using namespace mirevo::cli;

constexpr int usage_error = 2;

constexpr const char* overview =
    "Mirevo command-line companion: makes Thunder, FlashGet, QQ Whirlwind and RayFile\n"
    "special links from download addresses, and turns such links back into the\n"
    "addresses they carry.";

constexpr const char* encode_details = R"(
encode: each address is taken as it is and carried in the link of SCHEME:
  thunder   Thunder://...          flashget  Flashget://...&2011
  qqdl      qqdl://...             fs2you    Fs2you://...
An empty address fails.)";

constexpr const char* decode_details = R"(
decode: like the window's decode button, each item is searched for the first of
Thunder://, Flashget://, qqdl://, Fs2you://, a 115 share page, Ftp://, Http://
(in this order, letter case ignored); the text from there on, with spaces and
CR LF pairs removed, is decoded by that link's scheme. An item fails when it
holds no recognised prefix, when it is an ordinary FTP or HTTP address or a
share page, or when its link decodes to nothing.)";

constexpr const char* common_details = R"(
Items: the arguments or, when there are none, the lines of standard input (LF or
CR LF ends), read and answered one at a time. Each item gives exactly one line
of output, in order. Text is UTF-8 on the terminal and code page 936 (GBK) in
the links; characters GBK lacks become "?". A failed item gives an empty line,
so output stays aligned with the input, and a message naming its argument or
line number on standard error.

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
expired or missing share and a network failure print the window's message on
standard error and exit with 1; an address that is no share page exits with 2.
MIREVO_WEB_ROOT and MIREVO_LOGIN_URL point it at another server, as they do
the window program.)";

int convert(const std::vector<std::string>& items, const ItemConversion& conversion) {
  if (!items.empty()) return convert_arguments(items, conversion, std::cout, std::cerr);
  return convert_lines(std::cin, conversion, std::cout, std::cerr);
}

// What the parsed command line asks for; a subcommand's callback does the work
// and leaves the exit status here.
struct Request {
  std::string scheme;
  std::string share_address;
  std::vector<std::string> items;
  int status = 0;
};

void add_encode(CLI::App& app, Request& request) {
  auto* encode = app.add_subcommand("encode", "Turn download addresses into special links");
  encode->footer(std::string(encode_details) + "\n" + common_details);
  encode->add_option("SCHEME", request.scheme, "thunder, flashget, qqdl or fs2you")
      ->required()
      ->check(CLI::IsMember({"thunder", "flashget", "qqdl", "fs2you"}, CLI::ignore_case));
  encode->add_option("ADDRESS", request.items, "addresses to encode; none: read standard input");
  encode->callback([&request] {
    const LinkBuilder build = builder_for_scheme(request.scheme);
    request.status =
        convert(request.items, [build](std::string_view item) { return encode_item(build, item); });
  });
}

void add_decode(CLI::App& app, Request& request) {
  auto* decode = app.add_subcommand("decode", "Turn special links back into their addresses");
  decode->footer(std::string(decode_details) + "\n" + common_details);
  decode->add_option("LINK", request.items, "texts holding a special link; none: read standard input");
  decode->callback([&request] {
    const std::vector<Text> prefixes = recognised_prefixes();
    request.status =
        convert(request.items, [&prefixes](std::string_view item) { return decode_item(prefixes, item); });
  });
}

void add_resolve(CLI::App& app, Request& request) {
  auto* resolve = app.add_subcommand("resolve", "Find the mirror addresses behind a 115 share page");
  resolve->footer(resolve_details);
  resolve->add_option("SHARE-ADDRESS", request.share_address, "the share page's address")->required();
  resolve->callback([&request] {
    request.status = resolve_share_address(request.share_address, ServiceEndpoints::from_environment(),
                                           default_cookie_file_path(), std::cout, std::cerr);
  });
}

}  // namespace

int main(int argc, char** argv) {
  // Standard input is read line by line; the conversion flushes output itself
  // when input runs dry, instead of before every read.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  CLI::App app{overview, "mirevo-cli"};
  app.require_subcommand(1);
  app.footer(std::string(encode_details) + "\n" + decode_details + "\n" + resolve_details + "\n" +
             common_details);
  Request request;
  add_encode(app, request);
  add_decode(app, request);
  add_resolve(app, request);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "mirevo-cli: " << e.what() << "\nUsage: mirevo-cli encode SCHEME [ADDRESS...]\n"
              << "       mirevo-cli decode [LINK...]\n       mirevo-cli resolve SHARE-ADDRESS\nRun mirevo-cli --help for more.\n";
    return usage_error;
  }
  return request.status;
}
