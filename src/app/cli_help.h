#pragma once
// The texts of mirevo-cli's help and usage messages, in the interface language.
#include <string>

namespace CLI {
class App;
}

namespace mirevo::cli {

// The parts that name the schemes are made from the scheme table.
std::string overview();
std::string encode_details();
std::string decode_details();
std::string resolve_details();
std::string download_details();
std::string common_details();
std::string short_usage();

// The words CLI11 puts into the help: its headings and the help flag's text.
// Subcommands take them from `app`, so this comes before they are added.
void use_help_words(CLI::App& app);

// The line that tells a command line CLI11 refused, with CLI11's own reason.
std::string usage_error_line(const char* reason);

}  // namespace mirevo::cli
