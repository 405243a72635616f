#pragma once
// mirevo-cli resolve: a share page of the 115 service turned into the file's
// facts and its three mirror addresses, with the window program's cookie file.
#include <filesystem>
#include <ostream>
#include <string_view>

#include "share/service_endpoints.h"

namespace mirevo::cli {

// Prints six labelled lines and gives 0. Whatever stops the window with a
// notice (an expired or missing share, a guest page, since there is no login
// from the terminal, an answer that is no share page, a query without mirrors,
// a network failure) prints that notice on `err` and gives 1; an address that
// is no share page of the service gives 2.
int resolve_share_address(std::string_view utf8_address, const ServiceEndpoints& endpoints,
                          const std::filesystem::path& cookie_file, std::ostream& out, std::ostream& err);

}  // namespace mirevo::cli
