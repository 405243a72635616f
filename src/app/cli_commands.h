#pragma once
// mirevo-cli's command line: its five commands with their options and help,
// parsed the same way in both of its programs. Encoding and decoding run
// where the line is parsed; resolving a share page and handing downloads to
// aria2 need the network, and run wherever `network` sends them: mirevo-cli
// itself starts without the network libraries, so that a script calling it
// once per link waits for no more than it needs.
#include <functional>
#include <string>
#include <vector>

namespace mirevo::cli {

// What the parsed command line asks for.
struct Request {
  std::string scheme;
  std::string share_address;
  std::vector<std::string> items;
  std::string rpc;
  bool wait = false;
  // history
  std::string search;
  int limit = 20;
  bool json = false;
  bool clear = false;
};

// Commands run by the program that has the network and database libraries.
enum class NetworkCommand { resolve, download, history };

// Runs a network command; returns the exit status.
using NetworkRunner = std::function<int(NetworkCommand, const Request&)>;

// Parses the command line and runs its command; returns the exit status.
int run_command_line(int argc, char** argv, const NetworkRunner& network);

}  // namespace mirevo::cli
