// mirevo-cli's network commands: resolving a share page and handing downloads
// to aria2, each on one Qt event loop, and the history, in its database. mirevo-cli starts this program for
// them with its own command line.
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <iostream>
#include <memory>

#include "app/cli_commands.h"
#include "app/cli_download.h"
#include "app/cli_history.h"
#include "app/cli_history_catch_up.h"
#include "app/cli_items.h"
#include "app/cli_resolve.h"
#include "aria2/download_settings.h"
#include "aria2/private_files.h"
#include "history/history_settings.h"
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
    const HistorySettings remembering = read_history_settings(preferences_path());
    auto history = remembering.remember ? std::make_shared<HistoryStore>() : nullptr;
    if (history) history->drop_older_than(remembering.keep_days);
    auto run = std::make_shared<DownloadRun>(
        DownloadOptions{aria2_address(request.rpc), ServiceEndpoints::from_environment(),
                        default_cookie_file_path(), request.wait, isatty(STDERR_FILENO) == 1, history.get()},
        std::cout, std::cerr);
    run->start(request.items.empty() ? input_items(std::cin) : argument_items(request.items),
               std::move(finished));
    // The history outlives the run, which writes to it.
    return std::make_shared<std::pair<std::shared_ptr<HistoryStore>, std::shared_ptr<DownloadRun>>>(history,
                                                                                                    run);
  });
}

int history(const Request& request) {
  return run_on_event_loop([&request](const Finished& finished) -> std::shared_ptr<void> {
    auto store = std::make_shared<HistoryStore>();
    store->drop_older_than(read_history_settings(preferences_path()).keep_days);
    const auto list = [&request, store, finished] {
      finished(run_history(*store, {request.search, request.limit, request.json, request.clear}, std::cout,
                           std::cerr));
    };
    const DownloadSettings downloads = read_download_settings();
    if (request.clear || downloads.downloader != Downloader::aria2) {
      QTimer::singleShot(0, list);
      return store;
    }
    auto catch_up = std::make_shared<OutcomeCatchUp>(*store, downloads.rpc);
    catch_up->start(list);
    // The store outlives the catch-up, which writes to it.
    return std::make_shared<std::pair<std::shared_ptr<HistoryStore>, std::shared_ptr<OutcomeCatchUp>>>(
        store, catch_up);
  });
}

}  // namespace

int main(int argc, char** argv) {
  return run_command_line(argc, argv, [](NetworkCommand command, const Request& request) {
    switch (command) {
      case NetworkCommand::resolve:
        return resolve(request);
      case NetworkCommand::download:
        return download(request);
      case NetworkCommand::history:
        return history(request);
    }
    return 1;
  });
}
