#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include "model/profile_file.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using model::ReadProfileValue;
using model::WriteProfileValue;

class AtomicFileTest : public test::TempFolderTest {};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryFile) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "old");
  EXPECT_TRUE(ReplaceFileAtomically(file, "new contents"));
  EXPECT_EQ(ReadFile(file), "new contents");
  EXPECT_TRUE(ReplaceFileAtomically(folder() / "second.ini", ""));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"pose.ini", "second.ini"}));
}

TEST_F(AtomicFileTest, ReadOnlyFileStaysUnchanged) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  EXPECT_FALSE(ReplaceFileAtomically(file, "new"));
  WriteProfileValue(file, "A", "X", "2");
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFileTest, SymbolicLinkIsFollowedAndKept) {
  const std::filesystem::path real = folder() / "real" / "pose.ini";
  const std::filesystem::path link = folder() / "link.ini";
  const std::filesystem::path chain = folder() / "chain.ini";
  std::filesystem::create_directory(folder() / "real");
  WriteFile(real, "[A]\r\nX=1\r\n");
  std::error_code error;
  std::filesystem::create_symlink(std::filesystem::path("real") / "pose.ini", link, error);
  if (!error) std::filesystem::create_symlink("link.ini", chain, error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();

  WriteProfileValue(chain, "A", "X", "2");
  EXPECT_TRUE(std::filesystem::is_symlink(chain));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "[A]\r\nX=2\r\n");
  EXPECT_EQ(ReadProfileValue(chain, "A", "X"), "2");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"chain.ini", "link.ini", "real"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder() / "real"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(AtomicFileTest, DirectoryOrMissingFolderIsAFailureThatChangesNothing) {
  const std::filesystem::path directory = folder() / "pose.ini";
  std::filesystem::create_directory(directory);
  EXPECT_FALSE(ReplaceFileAtomically(directory, "new"));
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  EXPECT_FALSE(ReplaceFileAtomically(folder() / "missing" / "pose.ini", "new"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

}  // namespace
}  // namespace platform
