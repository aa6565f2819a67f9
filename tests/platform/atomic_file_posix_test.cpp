// What only POSIX systems have: permission bits, owners, pipes, size limits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/profile_file.h"
#include "platform/atomic_file.h"
#include "platform/file_steps.h"
#include "platform/temporary_name.h"
#include "tests/platform/many_savers.h"
#include "tests/support/as_user.h"
#include "tests/support/file_steps.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using model::ReadProfileValue;
using model::WriteProfileValue;

namespace fs = std::filesystem;

using test::AsUser;
using test::kNobody;

// Adds nothing to the shared fixture; it only gives the POSIX tests a suite name of their own.
class AtomicFilePosixTest : public test::TempFolderTest {};

// The mask drops the file type and keeps the permission, set-id and sticky bits. stat follows
// links, so a link yields its target's mode; if stat fails, the test is marked failed but goes on
// with 0 from the zeroed struct.
mode_t ModeOf(const std::filesystem::path& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0);
  return info.st_mode & 07777;
}

// Follows links as well. A failed stat is recorded without ending the test, and the caller then
// gets a zeroed struct.
struct stat StatOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0) << file;
  return info;
}

TEST_F(AtomicFilePosixTest, PermissionBitsAreKept) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "old");
  // 0640 is neither a private 0600 nor the 0644 that a umask of 022 gives new files, so a
  // replacement left with a default mode would be noticed.
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  EXPECT_TRUE(ReplaceFileAtomically(file, "new"));
  EXPECT_EQ(ModeOf(file), 0640u);
}

TEST_F(AtomicFilePosixTest, WriteThatFailsHalfWayKeepsTheOldFile) {
  // A file size limit makes the write fail part-way, as a full disk does.
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  // One MiB against a limit of 4096 bytes: the start of the text still fits, so the failure comes
  // after some bytes have been written.
  const std::string large(1 << 20, 'x');
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. The hard limit stays as it was, which lets an ordinary user
  // raise the soft one again afterwards.
  struct rlimit limited = saved;
  limited.rlim_cur = 4096;
  // By default SIGXFSZ ends the process. With the signal ignored, the write beyond the limit
  // returns an error that the save has to handle.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool replaced = ReplaceFileAtomically(file, large);
  // Limit and signal handler belong to the whole process, so both are put back before the first
  // expectation; otherwise they would also apply to the tests that follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  // The partly written temporary file must be gone too, not just kept away from the real name.
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFilePosixTest, UnreadableFileReadsEmptyAndIsNotReplaced) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  ASSERT_EQ(chmod(file.c_str(), 0222), 0);  // writable, not readable
  // Permissions do not bind root: run the calls as nobody then, in a folder it may write.
  const bool root = geteuid() == 0;
  if (root) {
    // Opened up while still root, as nobody does not own the folder. With the folder writable, the
    // missing read permission on the file is what has to stop the save.
    ASSERT_EQ(chmod(folder().c_str(), 0777), 0);
    // Only the effective id changes. The real id remains root, which is what allows the seteuid(0)
    // below.
    ASSERT_EQ(seteuid(65534), 0);
  }
  const std::string read = ReadProfileValue(file, "A", "X");
  // To change one value the rest of the file must be read first. Treating the unreadable file as
  // empty would save just [A] and X=2 and lose whatever else it held.
  WriteProfileValue(file, "A", "X", "2");
  if (root) {
    ASSERT_EQ(seteuid(0), 0);
  }

  EXPECT_EQ(read, "");
  // The test itself needs read permission now, since 0222 binds an owner who is not root.
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFilePosixTest, PipeInPlaceOfTheFileDoesNotBlock) {
  const std::filesystem::path file = folder() / "pose.ini";
  // Opening a pipe for reading normally waits for a writer. Nobody opens the other end here, so a
  // plain open would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "");
  WriteProfileValue(file, "A", "X", "2");
  // A rename would have put a regular file in the pipe's place without any error.
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFilePosixTest, DanglingLinkGetsItsTargetCreated) {
  const std::filesystem::path file = folder() / "pose.ini";
  // The link holds a relative name, which counts from the link's own folder, and target.ini does
  // not exist yet. The save has to create it there and leave the link alone.
  std::filesystem::create_symlink("target.ini", file);
  WriteProfileValue(file, "A", "X", "2");
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(ReadFile(folder() / "target.ini"), "[A]\r\nX=2\r\n");
}

TEST_F(AtomicFilePosixTest, LinkLoopIsAFailure) {
  const std::filesystem::path file = folder() / "pose.ini";
  // The two links point at each other, so following them never arrives at a file. The save must
  // give up and leave both links as they are.
  std::filesystem::create_symlink("other.ini", file);
  std::filesystem::create_symlink("pose.ini", folder() / "other.ini");
  EXPECT_FALSE(ReplaceFileAtomically(file, "new"));
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"other.ini", "pose.ini"}));
}

TEST_F(AtomicFilePosixTest, TheTemporaryFileHasItsFinalModeAndOwnerBeforeItsFirstByte) {
  struct Case {
    const char* what;
    std::optional<mode_t> oldMode;  // nothing: no file yet
    mode_t expected;
  };
  // Fixes the mode of a new file at 0666 without 022, that is 0644, whatever umask the tests were
  // started with.
  const mode_t saved = umask(022);
  const Case cases[] = {
      {"private file", 0600, 0600},
      {"group may read", 0640, 0640},
      {"others may read", 0604, 0604},
      {"new file", std::nullopt, 0644},
  };
  const fs::path file = folder() / "pose.ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the file of the case before, whose mode and owner would otherwise
    // carry over. Removing a file that is not there is no error.
    fs::remove(file);
    // Root may hand the file to its owner; others keep their own.
    const uid_t owner = geteuid() == 0 && c.oldMode ? kNobody : geteuid();
    if (c.oldMode) {
      WriteFile(file, "old");
      ASSERT_EQ(chmod(file.c_str(), *c.oldMode), 0);
      // A group of -1 leaves the group unchanged. Without root, owner is the user's own id, so the
      // call changes nothing and is permitted.
      ASSERT_EQ(chown(file.c_str(), owner, static_cast<gid_t>(-1)), 0);
    }
    std::vector<struct stat> atFirstWrite;
    // The hook runs inside the save. At the first write it records every entry except pose.ini,
    // and kNone lets the step go ahead. Later writes find the vector filled and add nothing.
    const FileStepHook previous = SetFileStepHook([&](FileStep step) {
      if (step == FileStep::kWrite && atFirstWrite.empty()) {
        for (const std::string& name : Entries()) {
          if (name != "pose.ini") atFirstWrite.push_back(StatOf(folder() / name));
        }
      }
      return FileFault::kNone;
    });
    const bool replaced = ReplaceFileAtomically(file, "new contents");
    // The hook refers to locals of this loop round, so it must be replaced before they go out of
    // scope.
    SetFileStepHook(previous);

    EXPECT_TRUE(replaced);
    // Exactly one temporary file is expected, and the assertion also protects the [0] below.
    ASSERT_EQ(atFirstWrite.size(), 1u);
    // The mode has to be right while the file is still empty: someone who opens it during a moment
    // of wider permissions could go on reading through that descriptor after a later chmod.
    EXPECT_EQ(atFirstWrite[0].st_mode & 07777, c.expected);
    EXPECT_EQ(atFirstWrite[0].st_uid, owner);
    EXPECT_EQ(atFirstWrite[0].st_size, 0);
    EXPECT_EQ(ModeOf(file), c.expected);
    EXPECT_EQ(StatOf(file).st_uid, owner);
  }
  umask(saved);
}

TEST_F(AtomicFilePosixTest, AFileWeMayWriteInAFolderWeMayNotIsWrittenInPlace) {
  // A settings file that is a link into such a folder, and one that stands there itself.
  const fs::path locked = folder() / "locked";
  fs::create_directory(locked);
  WriteFile(locked / "pose.ini", "[A]\r\nX=1\r\n");
  WriteFile(locked / "read-only.ini", "[A]\r\nX=1\r\n");
  ASSERT_EQ(chmod((locked / "pose.ini").c_str(), 0666), 0);
  ASSERT_EQ(chmod((locked / "read-only.ini").c_str(), 0444), 0);
  fs::create_symlink(fs::path("locked") / "pose.ini", folder() / "link.ini");
  // Without write permission on the folder no entry can be created or renamed in it. This comes
  // after the files are made, because the test's own user is bound by it too.
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  // A rename would bring in a file with another inode number, so an unchanged number shows that
  // the bytes were written into the existing file.
  const ino_t inode = StatOf(locked / "pose.ini").st_ino;

  AsUser([&] {
    // The first save turns X=1 into X=22 through the link, the second adds Y=3 by the direct path,
    // and the third finds neither folder nor file writable and must change nothing.
    WriteProfileValue(folder() / "link.ini", "A", "X", "22");
    WriteProfileValue(locked / "pose.ini", "A", "Y", "3");
    WriteProfileValue(locked / "read-only.ini", "A", "X", "22");
  });

  EXPECT_EQ(ReadFile(locked / "pose.ini"), "[A]\r\nX=22\r\nY=3\r\n");
  EXPECT_EQ(StatOf(locked / "pose.ini").st_ino, inode);  // the same file, not a new one
  EXPECT_TRUE(fs::is_symlink(folder() / "link.ini"));
  EXPECT_EQ(ReadFile(locked / "read-only.ini"), "[A]\r\nX=1\r\n");
  // Gives the owner write permission on the folder again, without which its entries could not be
  // deleted.
  ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 2);
}

TEST_F(AtomicFilePosixTest, KilledAtAnyStepTheFileIsTheOldOrTheNewOne) {
  const fs::path file = folder() / "pose.ini";
  const std::string before = "[A]\r\nX=1\r\n";
  const std::string after = "[A]\r\nX=2\r\n[B]\r\nY=3\r\n";
  const std::vector<std::string> seen = test::AfterEachStep(
      [&](int step) {
        WriteFile(file, before);
        // The save runs in a child, so the kill leaves no chance for destructors or other tidying,
        // while the parent lives on to look at the file.
        const pid_t child = fork();
        if (child == 0) {
          // A real kill: the system ends the process in the middle of the save.
          int count = 0;
          SetFileStepHook([&](FileStep) {
            // The hook counts from 0: with step 2 the first two steps pass and the process dies as
            // the third is about to start.
            if (count++ == step) raise(SIGKILL);
            return FileFault::kNone;
          });
          ReplaceFileAtomically(file, after);
          // Reached when the save has fewer steps than asked for. _exit skips the exit handlers
          // and buffered output that the child copied from the parent.
          _exit(0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        // True only if the kill really struck; a child that finished its save ends with status 0
        // and gives false.
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      },
      [&] { return ReadFile(file); });
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen.front(), before);
  EXPECT_EQ(seen.back(), after);  // killed while the folder is flushed
  for (const std::string& bytes : seen) EXPECT_TRUE(bytes == before || bytes == after) << bytes;
}

// A folder the test's user may not write holding a settings file it may: saves of it are
// rewritten in place. Root is not bound by permissions: such saves run as nobody.
class InPlaceFolderTest : public AtomicFilePosixTest {
 protected:
  void SetUp() override {
    AtomicFilePosixTest::SetUp();
    fs::create_directory(Locked());
    if (geteuid() == 0) {
      ASSERT_EQ(chmod(folder().c_str(), 0755), 0);
    }
  }
  void TearDown() override {
    chmod(Locked().c_str(), 0755);
    AtomicFilePosixTest::TearDown();
  }
  fs::path Locked() const { return folder() / "locked"; }
  fs::path File() const { return Locked() / "pose.ini"; }
  void Lock(const std::string& bytes) {
    chmod(Locked().c_str(), 0755);
    WriteFile(File(), bytes);
    ASSERT_EQ(chmod(File().c_str(), 0666), 0);
    ASSERT_EQ(chmod(Locked().c_str(), 0555), 0);
  }
  // In a child process as the saving user: 0 when it ran to its end.
  static pid_t Child(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
      if (geteuid() == 0 && seteuid(kNobody) != 0) _exit(100);
      _exit(body());
    }
    return child;
  }
  static int Wait(pid_t child) {
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
  }
};

// What the file holds as a reader takes it: the keys' values, in their order.
std::vector<std::string> ValuesOf(const fs::path& file, const std::vector<std::string>& keys) {
  std::vector<std::string> values;
  for (const std::string& key : keys) values.push_back(ReadProfileValue(file, "A", key));
  return values;
}

TEST_F(InPlaceFolderTest, KilledAtAnyStepOfASaveInPlaceTheFileReadsAsTheOldOrTheNewOne) {
  // Shorter values, the old text's rest would join the last line; then a new section too.
  const std::string before = "[A]\r\nX=100\r\nY=200";
  const std::vector<std::string> keys = {"X", "Y"};
  const std::vector<std::string> old = {"100", "200"};
  const std::vector<std::string> now = {"1", "2"};
  const model::ProfileEntry entries[] = {{"A", "X", "1"}, {"A", "Y", "2"}, {"B", "Z", "3"}};
  const std::vector<std::vector<std::string>> seen = test::AfterEachStep(
      [&](int step) {
        Lock(before);
        const pid_t child = Child([&] {
          int count = 0;
          // A real kill: the system ends the process in the middle of the save.
          SetFileStepHook([&](FileStep) {
            if (count++ == step) raise(SIGKILL);
            return FileFault::kNone;
          });
          model::WriteProfileValues(File(), entries);
          return 0;
        });
        const int status = Wait(child);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      },
      [&] { return ValuesOf(File(), keys); });
  ASSERT_GE(seen.size(), 6u);  // the lock, the read, the open in place, the write, ...
  EXPECT_EQ(seen.front(), old);
  for (const std::vector<std::string>& values : seen) {
    EXPECT_TRUE(values == old || values == now) << testing::PrintToString(values);
  }
  EXPECT_EQ(seen.back(), now);  // killed at the close
  EXPECT_EQ(ReadProfileValue(File(), "B", "Z"), "3");  // the run no kill reached
  EXPECT_EQ(test::EntriesOf(Locked()), std::vector<std::string>{"pose.ini"});
}

TEST_F(InPlaceFolderTest, KilledAtRandomMomentsOfSavesInPlaceTheFileAlwaysReadsWhole) {
  // A settings file of the usual size, saved over and over with values of another length; its
  // last line has no line end, so that anything left after it would join that value.
  std::string before = "[A]\r\n; the pose";
  std::vector<std::string> keys;
  for (int n = 0; n < 40; ++n) keys.push_back("K" + std::to_string(n));
  for (const std::string& key : keys) before += "\r\n" + key + "=1";
  std::vector<model::ProfileEntry> longer, shorter;
  for (const std::string& key : keys) {
    longer.push_back({"A", key, "123456"});
    shorter.push_back({"A", key, "1"});
  }
  std::mt19937 random(20);  // fixed: a failure can be run again
  for (int round = 0; round < 60; ++round) {
    Lock(before);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = Child([&] {
      close(ready[0]);
      for (int n = 0;; ++n) {
        if (!model::WriteProfileValues(File(), n % 2 == 0 ? longer : shorter)) return 1;
        if (n == 0) (void)!write(ready[1], "x", 1);
      }
    });
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);  // it has saved once
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(child, SIGKILL);
    const int status = Wait(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself: " << status;
    const std::vector<std::string> values = ValuesOf(File(), keys);
    const bool allLong = std::all_of(values.begin(), values.end(),
                                     [](const std::string& v) { return v == "123456"; });
    const bool allShort = std::all_of(values.begin(), values.end(),
                                      [](const std::string& v) { return v == "1"; });
    ASSERT_TRUE(allLong || allShort) << "round " << round << ": " << ReadFile(File());
  }
}

TEST_F(InPlaceFolderTest, SavesOfOneFileByManyProcessesAtOnceTakeTurns) {
  constexpr int kSavers = 4;
  constexpr int kRounds = 25;
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "rewritten in place" : "replaced through temporary files");
    // Large enough that every save takes a while, and they overlap.
    Lock(test::ManySaversStart());
    if (!inPlace) {
      ASSERT_EQ(chmod(Locked().c_str(), 0777), 0);
    }
    std::vector<pid_t> savers;
    for (int saver = 0; saver < kSavers; ++saver) {
      savers.push_back(Child([&, saver] {
        const std::string key = "K" + std::to_string(saver);
        for (int n = 1; n <= kRounds; ++n) {
          // Every read whole, and no other save took back what this one stored.
          const std::string own = ReadProfileValue(File(), "A", key);
          if (own != (n == 1 ? "" : std::to_string(n - 1))) return 1;
          if (!model::WriteProfileValue(File(), "A", key, std::to_string(n))) return 2;
        }
        return 0;
      }));
    }
    for (const pid_t saver : savers) {
      const int status = Wait(saver);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    // Every save is in the file, which holds nothing else.
    const std::string bytes = ReadFile(File());
    EXPECT_EQ(test::SortedLinesOf(bytes), test::ManySaversEnd(kSavers, kRounds));
    EXPECT_EQ(bytes.size(), test::ManySaversStart().size() + kSavers * 7);
  }
}

TEST_F(AtomicFilePosixTest, OldEntriesOfTheLeftoverPatternThatAreNotLeftoversAreKept) {
  const fs::path file = folder() / "pose.ini";
  WriteFile(file, "old");
  // A save in progress in a process that still runs (our parent), a folder, a link.
  const fs::path running =
      folder() / TemporaryFileName("pose.ini", static_cast<std::uint32_t>(getppid()), 1);
  // No running process has this id and the entry is made old below, so only its being a folder can
  // save it from removal.
  const fs::path directory = folder() / TemporaryFileName("pose.ini", 0x7FFFFFFC, 2);
  const fs::path link = folder() / TemporaryFileName("pose.ini", 0x7FFFFFFC, 3);
  WriteFile(running, "a save in progress");
  fs::create_directory(directory);
  fs::create_symlink("pose.ini", link);
  // The link is left out because last_write_time follows links and would change the time of
  // pose.ini instead.
  for (const fs::path& entry : {running, directory}) {
    fs::last_write_time(entry, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  // The first entry leaves the access time alone, the second sets the modification time to 1000
  // seconds after the start of 1970. AT_SYMLINK_NOFOLLOW applies them to the link itself.
  const struct timespec old[2] = {{0, UTIME_OMIT}, {1000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, link.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);

  EXPECT_TRUE(ReplaceFileAtomically(file, "new"));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::is_directory(directory));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(file), "new");
}

}  // namespace
}  // namespace platform
