#pragma once
// Reading a whole file that may be anything a user or another program put in its place: only
// a regular file is read, and only when its size is within the limit. The file is opened
// without blocking and its type and size are checked on the open handle before the first
// byte is read, so a pipe, a device, a directory, a link loop or a huge file costs no time.
// Implemented per platform (platform/posix, platform/win32), chosen by the build.

#include <cstdint>
#include "platform/path.h"
#include <string>

namespace platform {

enum class FileState {
  kMissing,   // nothing of that name
  kRead,      // a regular file, read whole
  kUnusable,  // something else, too large, or unreadable
};

struct FileContents {
  FileState state = FileState::kMissing;
  std::string bytes;  // kRead only
};

// The file's bytes when it is a regular file of at most maxBytes; links are followed.
FileContents ReadRegularFile(const Path& file, std::uintmax_t maxBytes);

}  // namespace platform
