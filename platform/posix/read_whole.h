#pragma once
// The reading of an open file that the reader and the save share.

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/posix/faults.h"
#include "platform/read_all.h"

namespace platform::posix {

// The whole file from fd's position into bytes (see ReadAll); false on an error.
inline bool ReadWhole(int fd, std::size_t expected, std::uintmax_t maxBytes, std::string& bytes) {
  const auto read = [fd](char* into, std::size_t room) -> std::optional<std::size_t> {
    for (;;) {
      if (Injected(FileStep::kRead)) return std::nullopt;
      const ssize_t got = ::read(fd, into, room);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) return std::nullopt;
    }
  };
  if (ReadAll(read, bytes, expected, maxBytes)) return true;
  bytes.clear();
  return false;
}

}  // namespace platform::posix
