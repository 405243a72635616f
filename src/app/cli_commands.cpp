/*
 * Builds the command-line parser, with one add_ function for each command, and runs the chosen
 * command from inside parsing. Options are stored in one shared Request, and each command's
 * callback leaves its exit status in one shared int, which run_command_line returns. Encode and
 * decode do their work here through convert, while resolve, download and history pass the Request
 * to `network`. Arguments that do not parse end with status 2, and output that cannot be written
 * ends with 1.
 */
#include "app/cli_commands.h"

#include <CLI/CLI.hpp>
#include <QString>
#include <QUrl>
#include <iostream>

#include "app/cli_convert.h"
#include "app/cli_help.h"
#include "app/cli_items.h"
#include "app/cli_language.h"
#include "app/cli_translation.h"
#include "aria2/aria2_endpoint.h"
#include "core/shown_text.h"
#include "language/interface_language.h"
#include "links/recognised_link.h"
#include "mirevo_version.h"
#include "share/service_endpoints.h"

namespace mirevo::cli {
namespace {

constexpr int usage_error = 2;

// Without items the input is read from std::cin, otherwise the arguments are converted; both paths
// report through the same streams and return their own status unless the final flush fails.
int convert(const std::vector<std::string>& items, const ItemConversion& conversion) {
  const int status = items.empty() ? convert_lines(std::cin, conversion, std::cout, std::cerr)
                                   : convert_arguments(items, conversion, std::cout, std::cerr);
  // Results that never reached their file are not a success (a full disk, say).
  if (!std::cout.flush()) {
    std::cerr << cli_text("conversion", "mirevo-cli: cannot write the results to standard output") << '\n';
    return 1;
  }
  return status;
}

// The option and the callback keep references to `request` and `status`, so both must outlive the
// parse. The same holds for the other add_ functions.
void add_encode(CLI::App& app, Request& request, int& status) {
  auto* encode = app.add_subcommand("encode", cli_text("help", "Turn download addresses into special links"));
  encode->footer(encode_details() + "\n" + common_details());
  const std::vector<std::string> names = encodable_scheme_names();
  encode->add_option("SCHEME", request.scheme, CLI::detail::join(names, ", "))
      ->required()
      ->check(CLI::IsMember(names, CLI::ignore_case));
  encode->add_option("ADDRESS", request.items,
                     cli_text("help", "addresses to encode; none: read standard input"));
  encode->callback([&request, &status] {
    // The pointer is dereferenced untested because the IsMember check has already refused names
    // outside the encodable schemes.
    const LinkScheme& scheme = *scheme_named(request.scheme);
    status = convert(request.items, [&scheme](std::string_view item, ItemResult& result) {
      result = encode_item(scheme, item);
    });
  });
}

void add_decode(CLI::App& app, Request& request, int& status) {
  auto* decode =
      app.add_subcommand("decode", cli_text("help", "Turn special links back into their addresses"));
  decode->footer(decode_details() + "\n" + common_details());
  decode->add_option("LINK", request.items,
                     cli_text("help", "texts holding a special link; none: read standard input"));
  decode->callback([&request, &status] {
    // The prefixes are built once for the run and shared by all items, not rebuilt for each line.
    const std::vector<Text> prefixes = recognised_prefixes(default_web_root);
    status = convert(request.items, [&prefixes](std::string_view item, ItemResult& result) {
      decode_item(prefixes, item, result);
    });
  });
}

void add_resolve(CLI::App& app, Request& request, int& status, const NetworkRunner& network) {
  auto* resolve =
      app.add_subcommand("resolve", cli_text("help", "Find the mirror addresses behind a 115 share page"));
  resolve->footer(resolve_details());
  resolve->add_option("SHARE-ADDRESS", request.share_address, cli_text("help", "the share page's address"))
      ->required();
  resolve->callback([&request, &status, &network] { status = network(NetworkCommand::resolve, request); });
}

void add_download(CLI::App& app, Request& request, int& status, const NetworkRunner& network) {
  auto* download =
      app.add_subcommand("download", cli_text("help", "Hand links, addresses and share pages to aria2"));
  download->footer(download_details() + "\n" + common_details());
  download->add_option("--rpc", request.rpc, cli_text("help", "aria2's JSON-RPC address, http or https"))
      ->type_name("URL")
      ->check([](const std::string& address) {
        // CLI11 takes an empty string from a check as acceptance and other text as the error
        // message, so a bad address is refused during parsing, before the callback runs.
        return is_rpc_address(QUrl(QString::fromStdString(address)))
                   ? std::string()
                   : with_arguments(cli_text("usage", "not an http or https address: %1"), {address});
      });
  download->add_flag("--wait", request.wait, cli_text("help", "follow the downloads until they end"));
  download->add_option(
      "ITEM", request.items,
      cli_text("help", "special links, addresses or share pages; none: read standard input"));
  download->callback([&request, &status, &network] { status = network(NetworkCommand::download, request); });
}

void add_history(CLI::App& app, Request& request, int& status, const NetworkRunner& network) {
  auto* history =
      app.add_subcommand("history", cli_text("help", "List what was decoded and handed on, newest first"));
  history->add_option("--search", request.search,
                      cli_text("help", "only entries whose address, file name or link holds TEXT"));
  // Zero and negative numbers are refused as usage errors; without the option, Request's default
  // of 20 stands.
  history->add_option("--limit", request.limit, cli_text("help", "at most N entries (20)"))
      ->check(CLI::PositiveNumber);
  history->add_flag("--json", request.json,
                    cli_text("help", "print the entries as JSON, every field included, for scripts"));
  history->add_flag("--clear", request.clear, cli_text("help", "forget every entry"));
  history->callback([&request, &status, &network] { status = network(NetworkCommand::history, request); });
}

}  // namespace

int run_command_line(int argc, char** argv, const NetworkRunner& network) try {
  // Standard input is read line by line; the conversion flushes output itself
  // when input runs dry, instead of before every read.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  // Set before the parser is built, because the help texts are looked up while the commands are
  // being added.
  use_cli_language(interface_language_from_environment());
  CLI::App app{overview(), "mirevo-cli"};
  use_help_words(app);
  // Exactly one command is required: a bare "mirevo-cli" fails to parse and ends with status 2.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("mirevo-cli ") + version,
                       cli_text("help", "Print the version and exit"));
  app.footer(encode_details() + "\n" + decode_details() + "\n" + resolve_details() + "\n" +
             download_details() + "\n" + common_details());
  // Declared before the commands are added, since their options and callbacks refer to these two
  // objects until parse() has finished.
  Request request;
  int status = 0;
  add_encode(app, request, status);
  add_decode(app, request, status);
  add_resolve(app, request, status, network);
  add_download(app, request, status, network);
  add_history(app, request, status, network);
  // The command itself runs inside parse(). CLI11 reports help and version requests as exceptions
  // derived from ParseError, so they must be caught before it; otherwise "--help" would be
  // answered as a usage error with status 2. For them app.exit prints the text and gives status 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Errors go to std::cerr, so a script reading standard output does not mistake them for
    // results.
    std::cerr << usage_error_line(e.what()) << short_usage();
    return usage_error;
  }
  return status;
} catch (const std::exception& e) {
  // Nothing is meant to throw this far; if something does, say what and fail
  // with a status instead of aborting.
  std::cerr << "mirevo-cli: " << e.what() << '\n';
  return 1;
}

}  // namespace mirevo::cli
