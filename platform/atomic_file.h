#pragma once
// Whole-file replacement that never leaves a torn file. Implemented per platform
// (platform/posix, platform/win32), chosen by the build.

#include <filesystem>
#include <string_view>

namespace platform {

// Writes bytes to a new temporary file in the target's folder, flushes it and renames it over
// the target. A symbolic link is followed and its target replaced; a read-only target stays as
// it was. Returns false, with the old file untouched, when any step fails.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
