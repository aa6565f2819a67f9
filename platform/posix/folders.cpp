/*
 * Looks up names and creates folders, reporting failure through the result.
 */
#include "platform/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

bool Exists(const Path& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool MakeFolders(const Path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories returns false for a folder already there, so its result is not used.
  return !error && std::filesystem::is_directory(folder, error);
}

}  // namespace platform
