// mirevo-cli's network commands: resolving a share page and handing downloads
// to aria2, each on one Qt event loop. mirevo-cli starts this program for
// them with its own command line.
#include <unistd.h>

#include <QCoreApplication>
#include <functional>
#include <iostream>
#include <memory>

#include "app/cli_commands.h"
#include "app/cli_download.h"
#include "app/cli_items.h"
#include "app/cli_resolve.h"
#include "aria2/download_settings.h"
#include "aria2/private_files.h"
#include "share/cookie_file.h"
#include "share/service_endpoints.h"

namespace {

using namespace mirevo;
using namespace mirevo::cli;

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

int resolve(const Request& request) {
  return run_on_event_loop([&request](Finished finished) -> std::shared_ptr<void> {
    resolve_share_address(request.share_address, ServiceEndpoints::from_environment(),
                          default_cookie_file_path(), std::cout, std::cerr, std::move(finished));
    return nullptr;
  });
}

int download(const Request& request) {
  // The preferences are opened here first: an older version's readable file
  // holding the secret is made the user's alone.
  keep_file_private(preferences_path());
  return run_on_event_loop([&request](Finished finished) -> std::shared_ptr<void> {
    auto run = std::make_shared<DownloadRun>(
        DownloadOptions{aria2_address(request.rpc), ServiceEndpoints::from_environment(),
                        default_cookie_file_path(), request.wait, isatty(STDERR_FILENO) == 1},
        std::cout, std::cerr);
    run->start(request.items.empty() ? input_items(std::cin) : argument_items(request.items),
               std::move(finished));
    return run;
  });
}

}  // namespace

int main(int argc, char** argv) {
  return run_command_line(argc, argv, [](NetworkCommand command, const Request& request) {
    return command == NetworkCommand::resolve ? resolve(request) : download(request);
  });
}
