// mirevo-cli: the link conversions of the window for scripts and batch work.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/cli_convert.h"
#include "app/cli_download.h"
#include "app/cli_help.h"
#include "app/cli_items.h"
#include "app/cli_language.h"
#include "app/cli_resolve.h"
#include "app/cli_translation.h"
#include "aria2/download_settings.h"
#include "core/shown_text.h"
#include "language/interface_language.h"
#include "links/recognised_link.h"
#include "mirevo_version.h"
#include "share/cookie_file.h"
#include "share/service_endpoints.h"

namespace {

using namespace mirevo;
using namespace mirevo::cli;

constexpr int usage_error = 2;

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

// What the parsed command line asks for; a subcommand's callback does the work
// and leaves the exit status here.
struct Request {
  std::string scheme;
  std::string share_address;
  std::vector<std::string> items;
  std::string rpc;
  bool wait = false;
  int status = 0;
};

void add_encode(CLI::App& app, Request& request) {
  auto* encode = app.add_subcommand("encode", cli_text("help", "Turn download addresses into special links"));
  encode->footer(encode_details() + "\n" + common_details());
  const std::vector<std::string> names = encodable_scheme_names();
  encode->add_option("SCHEME", request.scheme, CLI::detail::join(names, ", "))
      ->required()
      ->check(CLI::IsMember(names, CLI::ignore_case));
  encode->add_option("ADDRESS", request.items,
                     cli_text("help", "addresses to encode; none: read standard input"));
  encode->callback([&request] {
    const LinkScheme& scheme = *scheme_named(request.scheme);
    request.status = convert(request.items, [&scheme](std::string_view item, ItemResult& result) {
      result = encode_item(scheme, item);
    });
  });
}

void add_decode(CLI::App& app, Request& request) {
  auto* decode =
      app.add_subcommand("decode", cli_text("help", "Turn special links back into their addresses"));
  decode->footer(decode_details() + "\n" + common_details());
  decode->add_option("LINK", request.items,
                     cli_text("help", "texts holding a special link; none: read standard input"));
  decode->callback([&request] {
    const std::vector<Text> prefixes = recognised_prefixes(default_web_root);
    request.status = convert(request.items, [&prefixes](std::string_view item, ItemResult& result) {
      decode_item(prefixes, item, result);
    });
  });
}

// Runs what `start` starts on a Qt event loop (the network and aria2 answer
// there) until it says it finished, which it does from the loop; what `start`
// returns lives while the loop runs.
int run_on_event_loop(const std::function<std::shared_ptr<void>(Finished finished)>& start) {
  int argc = 1;
  char name[] = "mirevo-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  int status = 0;
  const std::shared_ptr<void> running = start([&status](int finished_with) {
    status = finished_with;
    QCoreApplication::exit(finished_with);
  });
  QCoreApplication::exec();
  return status;
}

void add_resolve(CLI::App& app, Request& request) {
  auto* resolve =
      app.add_subcommand("resolve", cli_text("help", "Find the mirror addresses behind a 115 share page"));
  resolve->footer(resolve_details());
  resolve->add_option("SHARE-ADDRESS", request.share_address, cli_text("help", "the share page's address"))
      ->required();
  resolve->callback([&request] {
    request.status = run_on_event_loop([&request](Finished finished) -> std::shared_ptr<void> {
      resolve_share_address(request.share_address, ServiceEndpoints::from_environment(),
                            default_cookie_file_path(), std::cout, std::cerr, std::move(finished));
      return nullptr;
    });
  });
}

void add_download(CLI::App& app, Request& request) {
  auto* download =
      app.add_subcommand("download", cli_text("help", "Hand links, addresses and share pages to aria2"));
  download->footer(download_details() + "\n" + common_details());
  download->add_option("--rpc", request.rpc, cli_text("help", "aria2's JSON-RPC address, http or https"))
      ->type_name("URL")
      ->check([](const std::string& address) {
        return is_rpc_address(QUrl(QString::fromStdString(address)))
                   ? std::string()
                   : with_arguments(cli_text("usage", "not an http or https address: %1"), {address});
      });
  download->add_flag("--wait", request.wait, cli_text("help", "follow the downloads until they end"));
  download->add_option(
      "ITEM", request.items,
      cli_text("help", "special links, addresses or share pages; none: read standard input"));
  download->callback([&request] {
    request.status = run_on_event_loop([&request](Finished finished) -> std::shared_ptr<void> {
      auto run = std::make_shared<DownloadRun>(
          DownloadOptions{aria2_address(request.rpc), ServiceEndpoints::from_environment(),
                          default_cookie_file_path(), request.wait, isatty(STDERR_FILENO) == 1},
          std::cout, std::cerr);
      run->start(request.items.empty() ? input_items(std::cin) : argument_items(request.items),
                 std::move(finished));
      return run;
    });
  });
}

}  // namespace

int main(int argc, char** argv) try {
  // Standard input is read line by line; the conversion flushes output itself
  // when input runs dry, instead of before every read.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  use_cli_language(interface_language_from_environment());
  CLI::App app{overview(), "mirevo-cli"};
  use_help_words(app);
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("mirevo-cli ") + version,
                       cli_text("help", "Print the version and exit"));
  app.footer(encode_details() + "\n" + decode_details() + "\n" + resolve_details() + "\n" +
             download_details() + "\n" + common_details());
  Request request;
  add_encode(app, request);
  add_decode(app, request);
  add_resolve(app, request);
  add_download(app, request);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << usage_error_line(e.what()) << short_usage();
    return usage_error;
  }
  return request.status;
} catch (const std::exception& e) {
  // Nothing is meant to throw this far; if something does, say what and fail
  // with a status instead of aborting.
  std::cerr << "mirevo-cli: " << e.what() << '\n';
  return 1;
}
