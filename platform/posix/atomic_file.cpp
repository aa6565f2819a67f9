// Whole-file replacement on POSIX: a new file beside the old one, flushed, then renamed
// over it, so the settings file is either the old one or the new one, never a torn one.

#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>

namespace platform {

namespace {

// The file a chain of symbolic links ends at (it may not exist yet), or nothing for a
// loop or a link that cannot be read.
std::optional<std::filesystem::path> FinalTarget(std::filesystem::path file) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) {
      if (errno == ENOENT) return file;
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return file;
    std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
    const ssize_t length = readlink(file.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    // A relative link is relative to the folder that holds the link.
    file = file.parent_path() / std::filesystem::path(target);
  }
  return std::nullopt;
}

// What the user set on the file stays as it was. The system's own check covers modes,
// groups, access lists and read-only mounts; root passes it whatever the mode says, so for
// root a file without any write bit counts as read-only.
bool IsWritableForUs(const struct stat& info, const std::filesystem::path& file) {
  if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return false;
  return geteuid() != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A new, exclusively created file beside target; its path is stored in temporary.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  // Unique within the process by the counter, among processes by the id; a name left behind
  // by a crashed process is skipped by the exclusive create.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = "." + target.filename().string() + "." + std::to_string(getpid()) +
                             "-" + std::to_string(counter++) + ".tmp";
    temporary = target.parent_path() / name;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The rename is durable once the folder's entry is on disk; a failure here changes nothing
// about which file is in place, so it is not treated as a failed write.
void FlushFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  const std::optional<std::filesystem::path> target = FinalTarget(file);
  if (!target) return false;

  struct stat old {};
  const bool exists = stat(target->c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && (!S_ISREG(old.st_mode) || !IsWritableForUs(old, *target))) return false;

  std::filesystem::path temporary;
  const int fd = CreateTemporary(*target, temporary);
  if (fd < 0) return false;

  bool ok = WriteAll(fd, bytes);
  if (ok && exists) {
    // Keep the old file's permissions and, where we may, its owner.
    ok = fchmod(fd, old.st_mode & 07777) == 0;
    if (ok && (old.st_uid != geteuid() || old.st_gid != getegid())) {
      [[maybe_unused]] const int ignored = fchown(fd, old.st_uid, old.st_gid);
    }
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), target->c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  FlushFolder(target->parent_path());
  return true;
}

}  // namespace platform
