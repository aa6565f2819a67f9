#pragma once
// The test seam's faults as the system reports them.

#include <cerrno>

#include "platform/file_steps.h"

namespace platform::posix {

// True, with errno set as the failing call would set it, when a test makes this step fail.
inline bool Injected(FileStep step) {
  switch (FaultAt(step)) {
    case FileFault::kNone:
      return false;
    case FileFault::kNoSpace:
      errno = ENOSPC;
      return true;
    case FileFault::kDenied:
      errno = EACCES;
      return true;
  }
  return false;
}

}  // namespace platform::posix
