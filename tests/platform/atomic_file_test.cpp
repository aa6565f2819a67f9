/*
 * Runs whole-file saves through success, refusal, injected faults and simulated stops, and checks
 * the bytes, the folder's entries and the values a reader gets afterwards. Saves either replace
 * the file through a temporary one beside it or, when creating that is denied for an existing
 * file, rewrite it in place. The step-by-step tests repeat one save, faulting or stopping it one
 * step later each time, until a run finishes untouched. Each run first writes the old file again,
 * since a run that got past the move or the write leaves new contents behind.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "model/profile_file.h"
#include "platform/file_steps.h"
#include "platform/process.h"
#include "platform/temporary_name.h"
#include "tests/support/file_steps.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using model::ReadProfileValue;
using model::WriteProfileValue;

namespace fs = std::filesystem;

// No system gives a process this id: beyond Linux's largest and unused by Windows.
constexpr std::uint32_t kNoSuchProcess = 0x7FFFFFFC;

class AtomicFileTest : public test::TempFolderTest {
 protected:
  // Makes the file look as old as a killed save's leftover.
  static void MakeOld(const fs::path& file) {
    // One hour is well past the age at which a leftover counts as old; a file written during the
    // test counts as fresh.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  // The process id and counter are free to choose, so a test can pose as another process's save.
  // The native string is wide on Windows and narrow on POSIX.
  fs::path Temporary(std::uint32_t pid, unsigned counter) const {
    return folder() / TemporaryFileName(fs::path("pose.ini").native(), pid, counter);
  }
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryFile) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "old");
  EXPECT_TRUE(ReplaceFileAtomically(file, "new contents"));
  EXPECT_EQ(ReadFile(file), "new contents");
  // This file does not exist yet and its new contents are empty: the save must still create it, as
  // the entries below show.
  EXPECT_TRUE(ReplaceFileAtomically(folder() / "second.ini", ""));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"pose.ini", "second.ini"}));
}

TEST_F(AtomicFileTest, ReadOnlyFileStaysUnchanged) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  // Moving a file over another needs rights on the folder, not on the file replaced, at least on
  // POSIX. The refusal therefore has to come from looking at the file itself.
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
  // Made only if the first link was, so that one error code reports either failure. The chain is
  // chain.ini to link.ini to real/pose.ini, each target relative to the folder of its link.
  if (!error) std::filesystem::create_symlink("link.ini", chain, error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();

  WriteProfileValue(chain, "A", "X", "2");
  EXPECT_TRUE(std::filesystem::is_symlink(chain));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "[A]\r\nX=2\r\n");
  EXPECT_EQ(ReadProfileValue(chain, "A", "X"), "2");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"chain.ini", "link.ini", "real"}));
  // Entries() shows the folder "real" but not what is in it, so a temporary file left beside the
  // link's target would be noticed only here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder() / "real"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(AtomicFileTest, DirectoryOrMissingFolderIsAFailureThatChangesNothing) {
  const std::filesystem::path directory = folder() / "pose.ini";
  std::filesystem::create_directory(directory);
  EXPECT_FALSE(ReplaceFileAtomically(directory, "new"));
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  // The missing folder must not be created on the way; the entries below would show it.
  EXPECT_FALSE(ReplaceFileAtomically(folder() / "missing" / "pose.ini", "new"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFileTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const fs::path file = folder() / "pose.ini";
  struct Failed {
    FileStep step;
    bool replaced;
    std::string bytes;
    std::vector<std::string> entries;
  };
  // Kept outside the runs because the second callback reads them after the run's FileSteps object
  // is gone.
  FileStep failedAt{};
  bool replaced = false;
  const auto runs = test::AfterEachStep(
      [&](int step) {
        WriteFile(file, "[A]\r\nX=1\r\n");
        test::FileSteps steps;
        steps.FailAt(step);
        replaced = ReplaceFileAtomically(file, "[A]\r\nX=2\r\n");
        // Steps count from 0, so the number asked for is also the index of the step that failed.
        // If the fault was not reached, the list has no such element.
        if (steps.Reached()) failedAt = steps.steps()[static_cast<std::size_t>(step)];
        return steps.Reached();
      },
      [&] { return Failed{failedAt, replaced, ReadFile(file), Entries()}; });
  ASSERT_GE(runs.size(), 4u);  // at least create, write, flush and replace
  for (const Failed& run : runs) {
    SCOPED_TRACE(FileStepName(run.step));
    // Once the new file is in place, a folder that cannot be flushed changes nothing.
    const bool inPlace = run.step == FileStep::kFlushFolder;
    // Here inPlace means that the new file has already been moved to its name, not that it was
    // rewritten in place. A fault at kReplace still expects false and X=1; one at kFlushFolder
    // expects true and X=2.
    EXPECT_EQ(run.replaced, inPlace);
    EXPECT_EQ(run.bytes, inPlace ? "[A]\r\nX=2\r\n" : "[A]\r\nX=1\r\n");
    EXPECT_EQ(run.entries, std::vector<std::string>{"pose.ini"});
  }
}

TEST_F(AtomicFileTest, StoppedAtAnyStepTheFileIsTheOldOrTheNewOneAndTheNextSaveTidiesUp) {
  const fs::path file = folder() / "pose.ini";
  const std::string before = "[A]\r\nX=1\r\n";
  const std::string after = "[A]\r\nX=2\r\n[B]\r\nY=3\r\n";
  FileStep stoppedAt{};
  const auto seen = test::AfterEachStep(
      [&](int step) {
        WriteFile(file, before);
        test::FileSteps steps;
        steps.StopAt(step);
        try {
          ReplaceFileAtomically(file, after);
        } catch (const test::Stopped&) {
          // The exception ends the save at the stopped step, so the last step recorded is that
          // one.
          stoppedAt = steps.steps().back();
        }
        return steps.Reached();
      },
      [&] { return std::pair(stoppedAt, ReadFile(file)); });
  // Stopped up to the move the old file stands, after it the new one; nothing else.
  ASSERT_GE(seen.size(), 4u);
  bool moved = false;
  for (const auto& [step, bytes] : seen) {
    // Compare first, then update: a stop at kReplace comes before the move, so that entry still
    // expects the old bytes and only later ones the new. Swapping these two lines would make the
    // kReplace entry fail.
    EXPECT_EQ(bytes, moved ? after : before) << FileStepName(step);
    moved = moved || step == FileStep::kReplace;
  }

  // The stopped saves left their temporary files; once old, the next save removes them.
  const std::vector<std::string> left = Entries();
  // pose.ini and at least one leftover; without a leftover the tidying check below would pass with
  // nothing to tidy.
  ASSERT_GT(left.size(), 1u);
  for (const std::string& name : left) MakeOld(folder() / name);
  EXPECT_TRUE(ReplaceFileAtomically(file, before));
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

// A leftover goes when its name matches this file's pattern exactly, it is old, and its process is
// gone or is our own. One save meets all the entries together, so each row must differ from a
// removable one in just the property it tests.
TEST_F(AtomicFileTest, OnlyOldLeftoversOfThisFileFromProcessesGoneAreRemoved) {
  const fs::path file = folder() / "pose.ini";
  WriteFile(file, "old");
  struct Entry {
    fs::path path;
    bool old;
    bool removed;
  };
  const fs::path killed = Temporary(kNoSuchProcess, 7);
  const Entry entries[] = {
      {killed, true, true},
      // an earlier process with our id, or a save of ours that could not tidy up
      {Temporary(CurrentProcessId(), 99999), true, true},
      // a save that may still be running, or one killed a moment ago
      {Temporary(kNoSuchProcess, 8), false, false},
      // another file's, and names that only look alike
      {folder() / TemporaryFileName(fs::path("other.ini").native(), kNoSuchProcess, 1), true, false},
      {fs::path(killed).concat(".bak"), true, false},
      {folder() / fs::path(killed.filename()).replace_extension(".ini"), true, false},
      {folder() / ("x" + killed.filename().string()), true, false},
  };
  for (const Entry& entry : entries) {
    // Writing sets the time to now, so entries not made old count as fresh.
    WriteFile(entry.path, "leftover");
    if (entry.old) MakeOld(entry.path);
  }
  EXPECT_TRUE(ReplaceFileAtomically(file, "new"));
  for (const Entry& entry : entries) {
    EXPECT_EQ(fs::exists(entry.path), !entry.removed) << entry.path.filename();
  }
  EXPECT_EQ(ReadFile(file), "new");
}

TEST_F(AtomicFileTest, WhereNoTemporaryFileMayBeMadeTheFileIsWrittenInPlace) {
  const fs::path file = folder() / "pose.ini";
  struct Case {
    const char* what;
    std::string before, after;
  };
  for (const Case& c : {Case{"shorter", "[A]\r\nX=100\r\n", "[A]\r\nX=1\r\n"},
                        Case{"longer", "[A]\r\nX=1\r\n", "[A]\r\nX=100\r\n[B]\r\nY=2\r\n"}}) {
    SCOPED_TRACE(c.what);
    WriteFile(file, c.before);
    test::FileSteps steps;
    // The denial is injected, so the test needs no locked folder and gives the same result for
    // users whom permissions do not bind.
    steps.FailEvery(FileStep::kCreate, FileFault::kDenied);
    EXPECT_TRUE(ReplaceFileAtomically(file, c.after));
    // The bytes must match exactly, so the file has to be cut too: the shorter case puts 10 bytes
    // over 12, and the last 2 old ones must go.
    EXPECT_EQ(ReadFile(file), c.after);
    // Both ways of saving give the same contents; the counts prove which one was taken.
    EXPECT_EQ(steps.Count(FileStep::kOpenInPlace), 1);
    EXPECT_EQ(steps.Count(FileStep::kReplace), 0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
  }
}

// Saves rewritten in place, each from its old file to its new one: a value made shorter
// (the new text padded), one made longer beside a new section, and a UTF-16 file's.
struct InPlaceCase {
  const char* what;
  std::string before;
  std::vector<model::ProfileEntry> entries;
};

std::vector<InPlaceCase> InPlaceCases() {
  // The explicit length of 26 is needed because the text holds zero bytes, at the first of which a
  // plain literal would end. The literal is split before the digits since "\0" followed by "1"
  // would be read as the single octal escape "\01".
  const std::string utf16 = std::string("\xFF\xFE[\0A\0]\0\r\0\n\0X\0=\0" "1\0" "0\0" "0\0\r\0\n\0", 26);
  // In the first case, 13 new bytes laid over 17 old ones would leave "=200" behind, and Y would
  // read as "2=200".
  return {
      // what is left of the old text after the new one would join the last line
      {"shorter", "[A]\r\nX=100\r\nY=200", {{"A", "X", "1"}, {"A", "Y", "2"}}},
      {"longer", "[A]\r\nX=1\r\nY=2\r\n", {{"A", "X", "100"}, {"B", "Y", "2"}}},
      {"UTF-16, shorter", utf16, {{"A", "X", "1"}}},
  };
}

// The values a reader sees of the keys the case stores.
std::vector<std::string> ValuesOf(const fs::path& file, const InPlaceCase& c) {
  std::vector<std::string> values;
  for (const model::ProfileEntry& entry : c.entries) {
    // A key not stored yet reads as empty: in the "longer" case the old values are "1" and "", as
    // Y stands in section A, not B.
    values.push_back(ReadProfileValue(file, entry.section, entry.key));
  }
  return values;
}

TEST_F(AtomicFileTest, StoppedAtAnyStepOfARewriteInPlaceTheFileReadsAsTheOldOrTheNewOne) {
  const fs::path file = folder() / "pose.ini";
  for (const InPlaceCase& c : InPlaceCases()) {
    SCOPED_TRACE(c.what);
    WriteFile(file, c.before);
    const std::vector<std::string> before = ValuesOf(file, c);
    {
      // A save without a stop gives the bytes to compare with at the end. The inner scope ends
      // this FileSteps before the runs below make their own.
      test::FileSteps steps;
      steps.FailEvery(FileStep::kCreate, FileFault::kDenied);
      ASSERT_TRUE(model::WriteProfileValues(file, c.entries));
      ASSERT_EQ(steps.Count(FileStep::kOpenInPlace), 1);
    }
    const std::string afterBytes = ReadFile(file);
    std::vector<std::string> after;
    for (const model::ProfileEntry& entry : c.entries) after.push_back(entry.value);
    ASSERT_EQ(ValuesOf(file, c), after);
    // If old and new values were equal, the checks after each stop could not tell them apart.
    ASSERT_NE(after, before);

    FileStep stoppedAt{};
    const auto seen = test::AfterEachStep(
        [&](int step) {
          WriteFile(file, c.before);
          test::FileSteps steps;
          // Both settings apply to one run: the denied create forces the rewrite in place, and the
          // stop then ends it at the chosen step.
          steps.FailEvery(FileStep::kCreate, FileFault::kDenied);
          steps.StopAt(step);
          try {
            model::WriteProfileValues(file, c.entries);
          } catch (const test::Stopped&) {
            stoppedAt = steps.steps().back();
          }
          return steps.Reached();
        },
        [&] { return std::tuple(stoppedAt, ValuesOf(file, c), ReadFile(file)); });
    ASSERT_GE(seen.size(), 5u);  // at least the lock, the open, the write, the flush, the close
    bool written = false;
    for (const auto& [step, values, bytes] : seen) {
      SCOPED_TRACE(FileStepName(step));
      // As with the move above, a stop at kWrite comes before the write, so the flag is set only
      // after its entry is checked. From then on only the values are compared, because the padded
      // text may not have been cut to its length yet.
      EXPECT_EQ(values, written ? after : before);
      if (!written) {
        EXPECT_EQ(bytes, c.before);
      }
      written = written || step == FileStep::kWrite;
    }
    // The last run, which no stop reached, made the whole save.
    EXPECT_EQ(ReadFile(file), afterBytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
  }
}

TEST_F(AtomicFileTest, InPlaceAFullDiskIsFoundBeforeTheFirstByteChanges) {
  const fs::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  test::FileSteps steps;
  steps.FailEvery(FileStep::kCreate, FileFault::kDenied);
  steps.FailAt(3);  // after the lock, the create and the open in place: the reservation
  // 4096 bytes over 10, so the file must grow. Overwriting before the space is reserved could lose
  // the old text and have no room for the new.
  EXPECT_FALSE(ReplaceFileAtomically(file, std::string(4096, 'x')));
  // Pins the step number used above: if the order of steps changes, the test fails here instead of
  // testing another fault.
  ASSERT_EQ(steps.steps().at(3), FileStep::kReserve);
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
}

TEST_F(AtomicFileTest, NoFallbackForANewFileOrARefusalOtherThanPermission) {
  const fs::path file = folder() / "pose.ini";
  {
    test::FileSteps steps;
    steps.FailEvery(FileStep::kCreate, FileFault::kDenied);
    // There is no old file to rewrite, so the denied create is final.
    EXPECT_FALSE(ReplaceFileAtomically(folder() / "new.ini", "new"));
    EXPECT_EQ(steps.Count(FileStep::kOpenInPlace), 0);
  }
  WriteFile(file, "old");
  test::FileSteps steps;
  // Lack of space, unlike a denial, must not lead to the rewrite, which would put the old contents
  // at risk on a full disk.
  steps.FailEvery(FileStep::kCreate, FileFault::kNoSpace);
  EXPECT_FALSE(ReplaceFileAtomically(file, "new"));
  EXPECT_EQ(steps.Count(FileStep::kOpenInPlace), 0);
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

}  // namespace
}  // namespace platform
