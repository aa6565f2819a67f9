/*
 * Checks ReadRegularFile on real files and folders under a temporary one: the state it reports,
 * and the bytes it returns or withholds. The fixture supplies the folder and WriteFile. Where a
 * test has to know which file operations were made, or make one fail, it creates a test::FileSteps
 * after its setup and before the call, so the recorded steps are those of the read alone.
 */
#include "platform/read_file.h"

#include <gtest/gtest.h>

#include "tests/support/file_steps.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// A settings file's limit, below the large file made here.
constexpr std::uintmax_t kLimit = std::uintmax_t{256} << 20;

class ReadFileTest : public test::TempFolderTest {};

TEST_F(ReadFileTest, ReadsARegularFileWholeUpToTheLimit) {
  struct Case {
    const char* what;
    std::string bytes;
    std::uintmax_t limit;
    FileState state;
  };
  // The length is passed because the literal holds a NUL byte: taken from the pointer alone, the
  // string would end after its first character.
  const std::string binary("a\0b\r\n\xff", 6);
  const Case cases[] = {
      {"empty", "", 16, FileState::kRead},
      {"bytes of every kind", binary, 16, FileState::kRead},
      {"exactly the limit", std::string(16, 'x'), 16, FileState::kRead},
      {"one byte over", std::string(17, 'x'), 16, FileState::kUnusable},
      {"a hundred thousand bytes", std::string(100000, 'y'), 100000, FileState::kRead},
  };
  const std::filesystem::path file = folder() / "pose.ini";
  for (const Case& c : cases) {
    WriteFile(file, c.bytes);
    const FileContents contents = ReadRegularFile(file, c.limit);
    EXPECT_EQ(contents.state, c.state) << c.what;
    // A refused file must hand back nothing, not a beginning: 17 bytes against a limit of 16 give
    // an empty string.
    EXPECT_EQ(contents.bytes, c.state == FileState::kRead ? c.bytes : "") << c.what;
  }
}

TEST_F(ReadFileTest, MissingFileAndMissingFolderAreMissing) {
  EXPECT_EQ(ReadRegularFile(folder() / "pose.ini", 16).state, FileState::kMissing);
  EXPECT_EQ(ReadRegularFile(folder() / "none" / "pose.ini", 16).state, FileState::kMissing);
}

TEST_F(ReadFileTest, DirectoryIsUnusableAndNeverRead) {
  std::filesystem::create_directory(folder() / "pose.ini");
  test::FileSteps steps;
  EXPECT_EQ(ReadRegularFile(folder() / "pose.ini", 16).state, FileState::kUnusable);
  EXPECT_EQ(steps.Count(FileStep::kRead), 0);
}

TEST_F(ReadFileTest, FileOverTheLimitIsToldFromItsSizeWithoutReading) {
  // 300 MB of nothing: a sparse file costs no disk, and reading it would cost seconds.
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  std::filesystem::resize_file(file, 300'000'000);
  test::FileSteps steps;
  const FileContents contents = ReadRegularFile(file, kLimit);
  EXPECT_EQ(contents.state, FileState::kUnusable);
  EXPECT_TRUE(contents.bytes.empty());
  EXPECT_EQ(steps.Count(FileStep::kOpen), 1);
  EXPECT_EQ(steps.Count(FileStep::kRead), 0);
}

TEST_F(ReadFileTest, AFailingOpenOrReadMakesTheFileUnusable) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  for (const int step : {0, 1, 2}) {  // open, the first read, the read that finds the end
    test::FileSteps steps;
    // A new FileSteps has seen no step, so the numbers count from this call's own open.
    steps.FailAt(step, FileFault::kDenied);
    EXPECT_EQ(ReadRegularFile(file, 16).state, FileState::kUnusable) << step;
    // Shows that the call got as far as the scripted step and was not refused earlier for another
    // reason.
    EXPECT_TRUE(steps.Reached()) << step;
  }
}

}  // namespace
}  // namespace platform
