#pragma once
// The little the settings place needs of folders, per system (platform/posix, platform/win32).

#include "platform/path.h"

namespace platform {

// Whether something stands at the name, links followed. Only a name that is plainly free (no
// such file or folder) gives false; one that cannot be looked at counts as taken.
bool Exists(const Path& name);

// Makes the folder and any missing folder above it; true when it is a folder afterwards.
bool MakeFolders(const Path& folder);

}  // namespace platform
