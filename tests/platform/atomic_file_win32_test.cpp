// What only Windows has: the read-only attribute, hidden files, files held open.
#include <windows.h>
// <windows.h> maps this name onto its own narrow-character function.

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "model/profile_file.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using model::ReadProfileValue;
using model::WriteProfileValue;

class AtomicFileWin32Test : public test::TempFolderTest {};

TEST_F(AtomicFileWin32Test, ReadOnlyAttributeKeepsTheFile) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  WriteProfileValue(file, "A", "X", "2");
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(AtomicFileWin32Test, HiddenFileStaysHidden) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "old");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(ReplaceFileAtomically(file, "new"));
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(AtomicFileWin32Test, FileHeldOpenWithoutSharingKeepsTheOldContents) {
  // Another program holding the file without FILE_SHARE_DELETE makes the final move fail,
  // after the temporary file was written.
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const bool replaced = ReplaceFileAtomically(file, "[A]\r\nX=2\r\n");
  CloseHandle(held);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFileWin32Test, SymbolicLinkIsFollowedAndKept) {
  const std::filesystem::path real = folder() / "real.ini";
  const std::filesystem::path link = folder() / "link.ini";
  WriteFile(real, "[A]\r\nX=1\r\n");
  // Without developer mode or the privilege there are no links; Wine 8 reports success
  // and makes none.
  if (!CreateSymbolicLinkW(link.c_str(), L"real.ini",
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no symbolic links here";
  }
  WriteProfileValue(link, "A", "X", "2");
  EXPECT_NE(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_EQ(ReadFile(real), "[A]\r\nX=2\r\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link.ini", "real.ini"}));
}

}  // namespace
}  // namespace platform
