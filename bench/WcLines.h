// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `wc -l` run on a file, its output thrown away: the floor a reader is
// measured against, in real time (the child's work is not this process's).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace tallivo::bench {

// Runs `wc -l Path` and waits for it; false when it cannot be run.
inline bool RunWcLines(std::string Path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char wc[] = "wc";
  char lines[] = "-l";
  char* argv[] = {wc, lines, Path.data(), nullptr};
  pid_t child = 0;
  const bool spawned = posix_spawnp(&child, "wc", &actions, nullptr, argv, environ) == 0;
  if (spawned) {
    int status = 0;
    waitpid(child, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

}  // namespace tallivo::bench
