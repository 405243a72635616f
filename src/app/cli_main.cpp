// mirevo-cli: the link conversions of the window for scripts and batch work.
// The network commands are handed to the companion program that has the
// network libraries, with the same command line.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/cli_commands.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* network_program = "mirevo-cli-network";

// Next to this program in the build tree; installed, in its own folder of
// the private programs (MIREVO_NETWORK_PROGRAM_FROM_BIN, from the bin folder).
fs::path network_program_path() {
  std::error_code error;
  const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  if (fs::path beside = folder / network_program; fs::exists(beside, error)) return beside;
  return (folder / MIREVO_NETWORK_PROGRAM_FROM_BIN / network_program).lexically_normal();
}

int hand_to_network_program(char** argv) {
  const fs::path program = network_program_path();
  ::execv(program.c_str(), argv);
  std::cerr << "mirevo-cli: cannot start " << program.string() << ": " << std::strerror(errno) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  return mirevo::cli::run_command_line(argc, argv,
                                       [argv](mirevo::cli::NetworkCommand, const mirevo::cli::Request&) {
                                         return hand_to_network_program(argv);
                                       });
}
