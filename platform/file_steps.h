#pragma once
// A seam for tests: every operation the file code of this layer makes passes through here
// first, so that a test can make any one of them fail, or end the process right there, and
// see what a full disk or a crash at that moment leaves behind. Only the tests' build of this
// layer has it (OSSIO_FILE_STEPS); in the programs' build no step can fail on purpose and the
// checks compile to nothing.

#include <functional>

namespace platform {

// The operations, in the order a save makes them; the first is the settings place's own.
enum class FileStep {
  kProbe,           // making a file to learn whether a folder can take new files
  kOpen,            // opening a file to read it
  kLock,            // taking the lock that serialises saves of a file
  kRead,            // reading its bytes
  kRemoveLeftover,  // removing a temporary file that an earlier, killed save left behind
  kCreate,          // creating the temporary file
  kSetPermissions,  // giving it the old file's owner and permissions
  kOpenInPlace,     // opening the file itself, to write it in place
  kReserve,         // reserving the disk space of its new length
  kWrite,           // writing bytes
  kTruncate,        // setting the file's length
  kFlush,           // flushing the file to the disk
  kClose,           // closing it
  kReplace,         // moving the temporary file over the old one
  kFlushFolder,     // flushing the folder's entries
};

// What the operation then does: its work, or fail as the system would.
enum class FileFault {
  kNone,
  kNoSpace,  // the disk is full (ENOSPC, ERROR_DISK_FULL)
  kDenied,   // permission denied (EACCES, ERROR_ACCESS_DENIED)
};

using FileStepHook = std::function<FileFault(FileStep)>;

// Called before every operation from now on; an empty hook removes it. Returns the previous
// hook. Defined in the tests' build only.
FileStepHook SetFileStepHook(FileStepHook hook);

#ifdef OSSIO_FILE_STEPS
// The fault the hook asks for at this step (kNone without a hook).
FileFault FaultAt(FileStep step);
#else
constexpr FileFault FaultAt(FileStep) { return FileFault::kNone; }
#endif

// The step's name, for test messages.
const char* FileStepName(FileStep step);

}  // namespace platform
