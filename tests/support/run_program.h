#pragma once
// Runs a program as a user would: files stand in for its three standard
// streams, and the outcome is what it wrote and how it ended.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace mirevo::testing {

struct ProgramOutcome {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal
};

// `out_path`, when given, receives standard output instead of a file of our own.
inline ProgramOutcome run_program(std::vector<std::string> argv, const std::string& input = "",
                                  const char* out_path = nullptr) {
  const TempFolder folder("mirevo-run");
  std::ofstream(folder / "in", std::ios::binary) << input;
  const std::string out_file = out_path ? out_path : (folder / "out").string();

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, (folder / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, (folder / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);

  ProgramOutcome outcome;
  pid_t child = 0;
  if (posix_spawn(&child, args[0], &files, nullptr, args.data(), environ) == 0) {
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  }
  posix_spawn_file_actions_destroy(&files);
  if (!out_path) outcome.out = read_whole_file(folder / "out");
  outcome.err = read_whole_file(folder / "err");
  return outcome;
}

}  // namespace mirevo::testing
