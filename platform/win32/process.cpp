/*
 * Supplies the process id that marks temporary files, and the check that spares those of running
 * saves.
 */
#include "platform/process.h"

#include <windows.h>

#include "platform/win32/unique_file.h"

namespace platform {

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

bool IsProcessRunning(std::uint32_t pid) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // Access denied still proves that the process exists.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  const win32::UniqueFile owned(process);
  // A process handle is signalled once the process exits, so a timeout means it still runs.
  return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

}  // namespace platform
