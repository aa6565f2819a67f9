#pragma once
// Whole-file replacement that never leaves a torn file. Implemented per platform
// (platform/posix, platform/win32), chosen by the build.

#include "platform/path.h"
#include <string_view>

namespace platform {

// Writes bytes to a new temporary file in the target's folder, with the old file's owner (where
// we may set it) and permissions before the first byte, flushes it and moves it over the
// target: killed at any moment, the target is the old file or the new one. A symbolic link is
// followed and its target replaced; a read-only target stays as it was. Where the folder
// cannot take a temporary file but the file itself may be written (a link into such a
// folder), the file is written in place instead. Temporary files that killed saves left
// beside the target are removed on the way (platform/temporary_name.h). Returns false when
// any step fails; the old file is then whole, unless a write in place failed part-way.
bool ReplaceFileAtomically(const Path& file, std::string_view bytes);

}  // namespace platform
