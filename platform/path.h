#pragma once
// A file's or folder's name in the system's own text, as std::filesystem::path holds it: bytes
// on POSIX, UTF-16 on Windows. The layers above hand names on in this form, so that the
// Windows program needs none of std::filesystem's code (nor the locale code it brings).

#include <filesystem>  // for the name of the type only
#include <string>
#include <string_view>

namespace platform {

using Path = std::filesystem::path::string_type;

// folder, then one separator unless it ends with one already, then name (ASCII).
Path JoinPath(const Path& folder, std::string_view name);

// The folder that holds the named file or folder: the name up to its last separator (the root
// stays "/"); empty for a name without one.
Path FolderOf(const Path& name);

// The name as UTF-8 text, for messages.
std::string PathText(const Path& path);

}  // namespace platform
