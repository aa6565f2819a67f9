// What only POSIX systems have: permission bits, owners, pipes, size limits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "model/profile_file.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using model::ReadProfileValue;
using model::WriteProfileValue;

class AtomicFilePosixTest : public test::TempFolderTest {};

mode_t ModeOf(const std::filesystem::path& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST_F(AtomicFilePosixTest, PermissionBitsAreKept) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "old");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  EXPECT_TRUE(ReplaceFileAtomically(file, "new"));
  EXPECT_EQ(ModeOf(file), 0640u);
}

TEST_F(AtomicFilePosixTest, WriteThatFailsHalfWayKeepsTheOldFile) {
  // A file size limit makes the write fail part-way, as a full disk does.
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  const std::string large(1 << 20, 'x');
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limited = saved;
  limited.rlim_cur = 4096;
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool replaced = ReplaceFileAtomically(file, large);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFilePosixTest, UnreadableFileReadsEmptyAndIsNotReplaced) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  ASSERT_EQ(chmod(file.c_str(), 0222), 0);  // writable, not readable
  // Permissions do not bind root: run the calls as nobody then, in a folder it may write.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chmod(folder().c_str(), 0777), 0);
    ASSERT_EQ(seteuid(65534), 0);
  }
  const std::string read = ReadProfileValue(file, "A", "X");
  WriteProfileValue(file, "A", "X", "2");
  if (root) {
    ASSERT_EQ(seteuid(0), 0);
  }

  EXPECT_EQ(read, "");
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFilePosixTest, PipeInPlaceOfTheFileDoesNotBlock) {
  const std::filesystem::path file = folder() / "pose.ini";
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "");
  WriteProfileValue(file, "A", "X", "2");
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFilePosixTest, DanglingLinkGetsItsTargetCreated) {
  const std::filesystem::path file = folder() / "pose.ini";
  std::filesystem::create_symlink("target.ini", file);
  WriteProfileValue(file, "A", "X", "2");
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(ReadFile(folder() / "target.ini"), "[A]\r\nX=2\r\n");
}

TEST_F(AtomicFilePosixTest, LinkLoopIsAFailure) {
  const std::filesystem::path file = folder() / "pose.ini";
  std::filesystem::create_symlink("other.ini", file);
  std::filesystem::create_symlink("pose.ini", folder() / "other.ini");
  EXPECT_FALSE(ReplaceFileAtomically(file, "new"));
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"other.ini", "pose.ini"}));
}

}  // namespace
}  // namespace platform
