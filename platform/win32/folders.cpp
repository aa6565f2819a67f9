/*
 * Answers whether a name is taken and creates a folder with its missing parents, judging by file
 * attributes and the last error.
 */
#include "platform/folders.h"

#include <windows.h>

namespace platform {

bool Exists(const Path& name) {
  if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  // Other errors, such as access denied, count as existing, so seeding does not write over what it
  // cannot see.
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool MakeFolders(const Path& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // The folder above first, unless this is a drive's root or a share's.
  const Path above = FolderOf(folder);
  if (!above.empty() && above.size() < folder.size() && above.back() != L':' &&
      !MakeFolders(above)) {
    return false;
  }
  // A folder another process made since the check above is as good as our own.
  return CreateDirectoryW(folder.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace platform
