// SPDX-License-Identifier: GPL-3.0-or-later
// Files written whole or not at all: a full disk, a missing folder or the
// second of two files failing leaves every target as it was and no temporary
// file behind.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files/WholeFile.h"

namespace {

using namespace tallivo;
namespace fs = std::filesystem;

std::string Slurp(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Names(const fs::path& Folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(Folder)) out.push_back(entry.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

// A folder of the test's own holding out.txt ("avant").
class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = ::testing::TempDir() + "tallivo_whole_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    FDir = dir;
    std::ofstream(FDir / "out.txt", std::ios::binary) << "avant";
  }
  void TearDown() override {
    if (FMounted) std::system(("umount '" + FDir.string() + "'").c_str());
    fs::remove_all(FDir);
  }
  std::string Out() const { return (FDir / "out.txt").string(); }
  fs::path FDir;
  bool FMounted = false;
};

TEST_F(WholeFile, ReplacesTheTargetKeepingItsPermissions) {
  fs::permissions(Out(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteFileWhole(Out(), "après\n");
  EXPECT_EQ(Slurp(Out()), "après\n");
  EXPECT_EQ(fs::status(Out()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(FDir), std::vector<std::string>{"out.txt"});
  // A new file beside it: a bare name is in the current folder's.
  WriteFileWhole((FDir / "neuf.txt").string(), "");
  EXPECT_EQ(Names(FDir), (std::vector<std::string>{"neuf.txt", "out.txt"}));
}

// The second file's folder does not exist: the first, already written in
// full to its temporary, must not replace its target either.
TEST_F(WholeFile, TwoFilesBothOrNeither) {
  try {
    WriteFilesWhole({{Out(), "copie lettrée"}, {(FDir / "absent" / "ecarts.txt").string(), "x"}});
    FAIL() << "no error";
  } catch (const EFileWriteError& e) {
    EXPECT_EQ(e.Path(), (FDir / "absent" / "ecarts.txt").string());
    EXPECT_EQ(std::string(e.what()),
              "impossible d'écrire le fichier « " + e.Path() + " » : " + e.Reason() + ".");
  }
  EXPECT_EQ(Slurp(Out()), "avant");
  EXPECT_EQ(Names(FDir), std::vector<std::string>{"out.txt"});
}

TEST_F(WholeFile, FolderAsTargetRefused) {
  fs::create_directory(FDir / "dossier");
  EXPECT_THROW(WriteFileWhole((FDir / "dossier").string(), "x"), EFileWriteError);
  EXPECT_TRUE(fs::is_directory(FDir / "dossier"));
}

// A full disk, two ways: a small tmpfs (when this test may mount one), and a
// file size limit (ulimit -f), under which a write fails with EFBIG once
// SIGXFSZ is ignored. Either way the write stops part-way, after the first
// 64 KB went through.
enum class TFullDisk { SmallTmpfs, FileSizeLimit };

class WholeFileFullDisk : public WholeFile, public ::testing::WithParamInterface<TFullDisk> {};

TEST_P(WholeFileFullDisk, OldFileKeptAndReasonNamed) {
  const std::string bytes(1 << 20, 'x');
  if (GetParam() == TFullDisk::SmallTmpfs) {
    if (std::system(
            ("mount -t tmpfs -o size=256k tmpfs '" + FDir.string() + "' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "mount -t tmpfs refused here";
    FMounted = true;
    std::ofstream(Out(), std::ios::binary) << "avant";
    try {
      WriteFileWhole(Out(), bytes);
      FAIL() << "no error";
    } catch (const EFileWriteError& e) {
      EXPECT_EQ(e.Reason(), "disque plein");
    }
  } else {
    // In a child: the limit and the ignored signal stay there.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{64 << 10, 64 << 10};
      setrlimit(RLIMIT_FSIZE, &limit);
      try {
        WriteFileWhole(Out(), bytes);
      } catch (const EFileWriteError& e) {
        _exit(e.Reason() == "disque plein" ? 0 : 3);
      }
      _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: another reason, 4: no error";
  }
  EXPECT_EQ(Slurp(Out()), "avant");
  EXPECT_EQ(Names(FDir), std::vector<std::string>{"out.txt"});
}

INSTANTIATE_TEST_SUITE_P(Ways, WholeFileFullDisk,
                         ::testing::Values(TFullDisk::SmallTmpfs, TFullDisk::FileSizeLimit),
                         [](const auto& P) {
                           return P.param == TFullDisk::SmallTmpfs ? "SmallTmpfs" : "FileSizeLimit";
                         });

}  // namespace
