#pragma once
// The temporary file of a save, beside the file it replaces: "<mark><name>.<pid>-<n>.tmp",
// the mark "." on POSIX (a hidden file) and "~" on Windows. The process id and a counter keep
// concurrent saves apart; the pattern lets a later save find what a killed one left behind.

#include <chrono>
#include <cstdint>
#include "platform/path.h"
#include <optional>

namespace platform {

// A temporary file older than this, of a process that no longer runs, is a killed save's
// leftover. A running save writes its file within moments; the age spares one that only
// looks gone (another process with a reused id, another machine on a shared folder).
inline constexpr std::chrono::seconds kLeftoverAge{10};

// The name of the counter-th temporary file process pid makes for a file named fileName.
Path TemporaryFileName(const Path& fileName, std::uint32_t pid,
                                        unsigned counter);

// The process id in entry when it is a temporary file name for fileName; nothing otherwise.
std::optional<std::uint32_t> TemporaryFileOwner(const Path& entry, const Path& fileName);

}  // namespace platform
