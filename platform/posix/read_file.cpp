#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/faults.h"
#include "platform/posix/file_lock.h"
#include "platform/posix/read_whole.h"
#include "platform/posix/unique_fd.h"

namespace platform {

using posix::Injected;
using posix::UniqueFd;

FileContents ReadRegularFile(const Path& file, std::uintmax_t maxBytes) {
  if (Injected(FileStep::kOpen)) return {FileState::kUnusable, {}};
  // O_NONBLOCK: opening a pipe without a writer, or a device, must not wait. It changes
  // nothing for a regular file, so the file is read with the same descriptor.
  UniqueFd fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return {errno == ENOENT ? FileState::kMissing : FileState::kUnusable, {}};

  struct stat info {};
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return {FileState::kUnusable, {}};
  }
  // A save of the file by another process that rewrites it in place is waited for. One that
  // holds its lock for longer than a save takes does not keep the file from being read: the
  // lock is ignored then, on purpose.
  [[maybe_unused]] const bool locked = posix::TakeLock(fd.get(), LOCK_SH);
  FileContents contents{FileState::kRead, {}};
  if (!posix::ReadWhole(fd.get(), static_cast<std::size_t>(info.st_size), maxBytes,
                        contents.bytes)) {
    return {FileState::kUnusable, {}};
  }
  return contents;
}

}  // namespace platform
