// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built tallivo-cli as its users do: through the shell, in a folder
// of the test's own, with its output, messages and exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace tallivo::test {

struct TRun {
  int Status = -1;
  std::string Out, Err;
  std::string Dir;  // the folder it ran in, with what it wrote
};

inline std::string Slurp(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A new empty folder under the test's temporary one; "" when none can be made.
inline std::string NewFolder(const std::string& Prefix) {
  std::string dir = ::testing::TempDir() + Prefix + "XXXXXX";
  return mkdtemp(dir.data()) == nullptr ? std::string() : dir;
}

// Runs Command (a shell command line) in Dir, standard error to err.txt there.
inline TRun RunIn(const std::string& Dir, const std::string& Command) {
  TRun run;
  run.Dir = Dir;
  if (Dir.empty()) return run;
  const std::string line = "cd '" + Dir + "' && " + Command + " 2> err.txt";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Out.append(buffer, n);
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Err = Slurp(Dir + "/err.txt");
  return run;
}

}  // namespace tallivo::test
