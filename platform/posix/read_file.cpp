#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/read_all.h"
#include "platform/posix/faults.h"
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
  FileContents contents{FileState::kRead, {}};
  const auto read = [&](char* into, std::size_t room) -> std::optional<std::size_t> {
    for (;;) {
      if (Injected(FileStep::kRead)) return std::nullopt;
      const ssize_t got = ::read(fd.get(), into, room);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) return std::nullopt;
    }
  };
  if (!ReadAll(read, contents.bytes, static_cast<std::size_t>(info.st_size), maxBytes)) {
    return {FileState::kUnusable, {}};
  }
  return contents;
}

}  // namespace platform
