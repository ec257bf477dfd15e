// SPDX-License-Identifier: GPL-3.0-or-later
// A written file must never land on its source through another name for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ledger/SameFile.h"

namespace fs = std::filesystem;

namespace {

// Each row pairs the source with a second path in a folder built afresh for the case, and
// IsSameFile must give the expected answer whichever of the two paths comes first. The rows cover
// links, a hard link, a path through "..", an equal copy and paths that lead to no file. A
// separate test compares a dangling link with its own target.
struct TSameFileCase {
  const char* Name;
  const char* Other;  // relative to the folder; the source is "source.txt"
  bool Same;
};

class SameFileTest : public ::testing::TestWithParam<TSameFileCase> {
 protected:
  void SetUp() override {
    FDir =
        fs::temp_directory_path() /
        ("tallivo-samefile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + GetParam().Name);
    // Leftovers of an interrupted run must go first: create_symlink throws when the link's path
    // already exists.
    fs::remove_all(FDir);
    fs::create_directories(FDir / "sub");
    std::ofstream(FDir / "source.txt") << "FEC";
    // The same bytes as the source, so a comparison by content would wrongly take the two for one
    // file.
    std::ofstream(FDir / "other.txt") << "FEC";
    fs::create_symlink(FDir / "source.txt", FDir / "link.txt");
    // A relative target is resolved from the link's own folder, so "../source.txt" is read from
    // "sub".
    fs::create_symlink("../source.txt", FDir / "sub" / "relative-link.txt");
    fs::create_symlink(FDir / "link.txt", FDir / "link-to-link.txt");
    fs::create_hard_link(FDir / "source.txt", FDir / "hard.txt");
    fs::create_symlink(FDir / "missing.txt", FDir / "dangling.txt");
  }
  void TearDown() override { fs::remove_all(FDir); }
  fs::path FDir;
};

TEST_P(SameFileTest, ComparesTheFilesThemselves) {
  const TSameFileCase& c = GetParam();
  EXPECT_EQ(tallivo::IsSameFile(FDir / "source.txt", FDir / c.Other), c.Same) << c.Other;
  EXPECT_EQ(tallivo::IsSameFile(FDir / c.Other, FDir / "source.txt"), c.Same) << c.Other;
}

const TSameFileCase SameFileCases[] = {
    {"itself", "source.txt", true},
    {"symbolic_link", "link.txt", true},
    {"relative_link", "sub/relative-link.txt", true},
    {"link_to_a_link", "link-to-link.txt", true},
    {"hard_link", "hard.txt", true},
    {"dot_dot", "sub/../source.txt", true},
    {"equal_content_other_file", "other.txt", false},
    {"new_file", "new.txt", false},
    {"dangling_link", "dangling.txt", false},
};

// Row names become test names, where gtest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, SameFileTest, ::testing::ValuesIn(SameFileCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SameFileDanglingTest, ALinkToTheNewFileIsThatFile) {
  // Writing through a dangling link creates its target: the two are one.
  const fs::path dir = fs::temp_directory_path() / "tallivo-samefile-dangling";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::create_symlink(dir / "target.txt", dir / "link.txt");
  EXPECT_TRUE(tallivo::IsSameFile(dir / "link.txt", dir / "target.txt"));
  fs::remove_all(dir);
}

}  // namespace
