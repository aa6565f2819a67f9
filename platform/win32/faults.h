#pragma once
// The test seam's faults as the system reports them.

#include <windows.h>

#include "platform/file_steps.h"

namespace platform::win32 {

// True, with the last error set as the failing call would set it, when a test makes this
// step fail.
inline bool Injected(FileStep step) {
  switch (FaultAt(step)) {
    case FileFault::kNone:
      return false;
    case FileFault::kNoSpace:
      SetLastError(ERROR_DISK_FULL);
      return true;
    case FileFault::kDenied:
      SetLastError(ERROR_ACCESS_DENIED);
      return true;
  }
  return false;
}

}  // namespace platform::win32
