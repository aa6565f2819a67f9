/*
 * Holds one hook for the whole process, which SetFileStepHook swaps and FaultAt consults; no lock
 * guards it, so a swap must not overlap a FaultAt on another thread.
 */
#include "platform/file_steps.h"

#include <utility>

namespace platform {

namespace {

FileStepHook& Hook() {
  static FileStepHook hook;
  return hook;
}

}  // namespace

FileStepHook SetFileStepHook(FileStepHook hook) { return std::exchange(Hook(), std::move(hook)); }

FileFault FaultAt(FileStep step) {
  const FileStepHook& hook = Hook();
  // Calling an empty std::function throws, so without a hook the answer is kNone.
  return hook ? hook(step) : FileFault::kNone;
}

const char* FileStepName(FileStep step) {
  switch (step) {
    case FileStep::kProbe: return "probe";
    case FileStep::kOpen: return "open";
    case FileStep::kLock: return "lock";
    case FileStep::kRead: return "read";
    case FileStep::kRemoveLeftover: return "remove leftover";
    case FileStep::kCreate: return "create";
    case FileStep::kSetPermissions: return "set permissions";
    case FileStep::kOpenInPlace: return "open in place";
    case FileStep::kReserve: return "reserve";
    case FileStep::kWrite: return "write";
    case FileStep::kTruncate: return "truncate";
    case FileStep::kFlush: return "flush";
    case FileStep::kClose: return "close";
    case FileStep::kReplace: return "replace";
    case FileStep::kFlushFolder: return "flush folder";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn
  // about a step left unnamed.
  return "?";
}

}  // namespace platform
