// What only POSIX systems put in a file's place: pipes, devices, links of every kind. Each
// reads as no file at once; a hang here ends in the test's time limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/read_file.h"
#include "tests/support/file_steps.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// A settings file's limit; what these tests hand over is refused for what it is, not its size.
constexpr std::uintmax_t kLimit = std::uintmax_t{256} << 20;

namespace fs = std::filesystem;

class ReadFilePosixTest : public test::TempFolderTest {};

TEST_F(ReadFilePosixTest, AnythingButARegularFileIsUnusableAndNeverRead) {
  const fs::path file = folder() / "pose.ini";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a pipe without a writer", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"a link to a pipe", [&] {
         ASSERT_EQ(mkfifo((folder() / "pipe").c_str(), 0600), 0);
         fs::create_symlink("pipe", file);
       }},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); }},
      {"a link to an empty device", [&] { fs::create_symlink("/dev/null", file); }},
      {"a link to a directory", [&] {
         fs::create_directory(folder() / "dir");
         fs::create_symlink("dir", file);
       }},
      {"a link loop", [&] {
         fs::create_symlink("other.ini", file);
         fs::create_symlink("pose.ini", folder() / "other.ini");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& entry : fs::directory_iterator(folder())) fs::remove_all(entry);
    c.make();
    test::FileSteps steps;
    EXPECT_EQ(ReadRegularFile(file, kLimit).state, FileState::kUnusable);
    EXPECT_EQ(steps.Count(FileStep::kRead), 0);
  }
}

TEST_F(ReadFilePosixTest, APipeWithAWriterThatNeverWritesDoesNotBlock) {
  const fs::path file = folder() / "pose.ini";
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  // Held open for reading and writing, the pipe has a writer that sends nothing.
  const int held = open(file.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(held, 0);
  EXPECT_EQ(ReadRegularFile(file, kLimit).state, FileState::kUnusable);
  close(held);
}

TEST_F(ReadFilePosixTest, LinkToARegularFileIsFollowed) {
  WriteFile(folder() / "real.ini", "[A]\r\nX=1\r\n");
  fs::create_symlink("real.ini", folder() / "pose.ini");
  const FileContents contents = ReadRegularFile(folder() / "pose.ini", 64);
  EXPECT_EQ(contents.state, FileState::kRead);
  EXPECT_EQ(contents.bytes, "[A]\r\nX=1\r\n");
}

}  // namespace
}  // namespace platform
