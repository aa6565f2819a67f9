#pragma once
// Process ids, as the temporary files of a save carry them.

#include <cstdint>

namespace platform {

std::uint32_t CurrentProcessId();

// Whether a process of that id runs now (one we may not look at also runs).
bool IsProcessRunning(std::uint32_t pid);

}  // namespace platform
