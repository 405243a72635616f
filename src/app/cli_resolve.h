#pragma once
// mirevo-cli resolve: a share page of the 115 service turned into the file's
// facts and its three mirror addresses, with the window program's cookie file.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "share/service_endpoints.h"
#include "share/share_resolution.h"

namespace mirevo::cli {

// Why the share gave no mirror, in the window's words, for the terminal.
std::string share_notice(const ShareOutcome& outcome);

using Finished = std::function<void(int status)>;

// Prints six labelled lines and finishes with 0. Whatever stops the window
// with a notice (an expired or missing share, a guest page, since there is no
// login from the terminal, an answer that is no share page, a query without
// mirrors, a network failure) prints that notice on `err` and finishes with 1;
// an address that is no share page of the service, with 2. Returns at once:
// `finished` is told from the event loop.
void resolve_share_address(std::string_view utf8_address, const ServiceEndpoints& endpoints,
                           const std::filesystem::path& cookie_file, std::ostream& out, std::ostream& err,
                           Finished finished);

}  // namespace mirevo::cli
