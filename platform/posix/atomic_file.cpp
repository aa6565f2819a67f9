// Whole-file replacement on POSIX: a new file beside the old one, flushed, then renamed
// over it, so the settings file is either the old one or the new one, never a torn one. Saves
// of one file take turns by its lock (platform/posix/file_lock.h).

#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/in_place.h"
#include "platform/posix/faults.h"
#include "platform/posix/file_lock.h"
#include "platform/posix/read_whole.h"
#include "platform/posix/unique_fd.h"
#include "platform/process.h"
#include "platform/temporary_name.h"

namespace platform {

using posix::Injected;
using posix::UniqueFd;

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
    if (Injected(FileStep::kWrite)) return false;
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool Flush(int fd) { return !Injected(FileStep::kFlush) && fsync(fd) == 0; }

bool Close(UniqueFd& fd) { return !Injected(FileStep::kClose) && fd.Close(); }

// Removes the temporary files of target that killed saves left behind: our own name
// pattern only, regular files only, old enough, and not of another process still running.
void RemoveLeftovers(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  // Owned: a step a test stops leaves the loop by an exception.
  const std::unique_ptr<DIR, int (*)(DIR*)> owned(opendir(folder.empty() ? "." : folder.c_str()),
                                                  &closedir);
  DIR* const dir = owned.get();
  if (dir == nullptr) return;
  const std::filesystem::path name = target.filename();
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::optional<std::uint32_t> owner = TemporaryFileOwner(entry->d_name, name);
    if (!owner || (*owner != CurrentProcessId() && IsProcessRunning(*owner))) continue;
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || now - info.st_mtime < kLeftoverAge.count()) {
      continue;
    }
    if (Injected(FileStep::kRemoveLeftover)) continue;
    unlinkat(dirfd(dir), entry->d_name, 0);  // a failure leaves it for a later save
  }
}

// A new, exclusively created file beside target; its path is stored in temporary. A
// replacement starts owner-only and gets the old file's owner and mode before any byte is
// written; a new file gets the mode any new file gets.
UniqueFd CreateTemporary(const std::filesystem::path& target, const struct stat* old,
                         std::filesystem::path& temporary) {
  // Unique within the process by the counter, among processes by the id; a name left behind
  // by a crashed process is skipped by the exclusive create.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target.parent_path() /
                TemporaryFileName(target.filename(), CurrentProcessId(), counter++);
    if (Injected(FileStep::kCreate)) return UniqueFd(-1);
    UniqueFd fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     old != nullptr ? 0600 : 0666));
    if (fd.valid() || errno != EEXIST) return fd;
  }
  return UniqueFd(-1);
}

bool TakeOwnerAndMode(int fd, const struct stat& old) {
  if (Injected(FileStep::kSetPermissions)) return false;
  // The owner first: changing it clears the set-id bits that the mode then restores.
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    [[maybe_unused]] const int ignored = fchown(fd, old.st_uid, old.st_gid);  // where we may
  }
  return fchmod(fd, old.st_mode & 07777) == 0;
}

// The rename is durable once the folder's entry is on disk; a failure here changes nothing
// about which file is in place, so it is not treated as a failed write.
void FlushFolder(const std::filesystem::path& folder) {
  if (Injected(FileStep::kFlushFolder)) return;
  UniqueFd fd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

// The file itself rewritten, for a file we may write in a folder we may not (where no
// temporary file can be made). The disk space is reserved first, so that a full disk fails
// before the first byte changes. Then the bytes that change go in one write, the new text
// padded to the old length with what the format ignores: killed before it, the file is the old
// one; after it, one that reads as the new one, also before the cut to the new length.
bool WriteInPlace(const std::filesystem::path& target, const struct stat& old,
                  std::string_view bytes, std::string_view oldBytes, std::string_view filler) {
  if (Injected(FileStep::kOpenInPlace)) return false;
  UniqueFd fd(open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat now {};
  if (!fd.valid() || fstat(fd.get(), &now) != 0 || !S_ISREG(now.st_mode) ||
      now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
    return false;
  }
  const off_t length = static_cast<off_t>(bytes.size());
  if (length > now.st_size) {
    if (Injected(FileStep::kReserve)) return false;
    // Reserved beyond the end, the file's length and bytes unchanged; a file system that
    // cannot reserve leaves it to the write to find out.
    if (fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno == ENOSPC) return false;
  }
  const InPlaceWrite write =
      PlanInPlaceWrite(bytes, oldBytes, static_cast<std::size_t>(now.st_size), filler);
  std::string_view rest = std::string_view(write.padded).substr(write.from, write.to - write.from);
  off_t at = static_cast<off_t>(write.from);
  while (!rest.empty()) {
    if (Injected(FileStep::kWrite)) return false;
    const ssize_t written = pwrite(fd.get(), rest.data(), rest.size(), at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    rest.remove_prefix(static_cast<std::size_t>(written));
    at += written;
  }
  if (write.padded.size() > bytes.size() &&
      (Injected(FileStep::kTruncate) || ftruncate(fd.get(), length) != 0)) {
    return false;
  }
  return Flush(fd.get()) && Close(fd);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The lock of a save, taken where the seam lets it be.
bool TakeSaveLock(int fd) { return !Injected(FileStep::kLock) && posix::TakeLock(fd, LOCK_EX); }

}  // namespace

struct FileUpdate::Lock {
  UniqueFd fd;  // closing it lets go of the lock
};

FileUpdate::FileUpdate(const Path& file, std::uintmax_t maxBytes, bool read) {
  contents_.state = FileState::kUnusable;
  const std::optional<std::filesystem::path> target = FinalTarget(file);
  if (!target) return;
  target_ = target->native();
  // The lock is on the file itself. A save replaces the file, so a waiter that gets the lock
  // of a file no longer at the name tries again with the one there now. A file not there yet
  // has its folder locked in its stead until it is made.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (read && Injected(FileStep::kOpen)) return;
    UniqueFd fd(open(target->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() && errno == ENOENT) {
      const std::filesystem::path folder = target->parent_path();
      UniqueFd folderFd(open(folder.empty() ? "." : folder.c_str(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      // No folder to lock: a save there fails anyway, and reading finds nothing.
      if (!folderFd.valid()) return;
      if (!TakeSaveLock(folderFd.get())) return;
      struct stat info {};
      if (lstat(target->c_str(), &info) == 0 || errno != ENOENT) continue;  // made meanwhile
      contents_.state = FileState::kMissing;
      lock_ = std::make_unique<Lock>(Lock{std::move(folderFd)});
      return;
    }
    struct stat info {};
    if (!fd.valid() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
      return;
    }
    if (!TakeSaveLock(fd.get())) return;
    struct stat atName {};
    if (stat(target->c_str(), &atName) != 0 || !SameFile(atName, info)) continue;
    // Measured again under the lock: a save in place may have changed the length meanwhile.
    if (read && (fstat(fd.get(), &info) != 0 ||
                 !posix::ReadWhole(fd.get(), static_cast<std::size_t>(info.st_size), maxBytes,
                                   contents_.bytes))) {
      return;
    }
    contents_.state = FileState::kRead;
    lock_ = std::make_unique<Lock>(Lock{std::move(fd)});
    return;
  }
}

FileUpdate::~FileUpdate() = default;

bool FileUpdate::Replace(std::string_view bytes, std::string_view filler) {
  if (contents_.state == FileState::kUnusable || !lock_) return false;
  const std::filesystem::path target(target_);

  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && (!S_ISREG(old.st_mode) || !IsWritableForUs(old, target))) return false;

  RemoveLeftovers(target);
  std::filesystem::path temporary;
  UniqueFd fd = CreateTemporary(target, exists ? &old : nullptr, temporary);
  if (!fd.valid()) {
    if (exists && (errno == EACCES || errno == EPERM)) {
      return WriteInPlace(target, old, bytes, contents_.bytes, filler);
    }
    return false;
  }

  bool ok = (!exists || TakeOwnerAndMode(fd.get(), old)) && WriteAll(fd.get(), bytes) &&
            Flush(fd.get()) && Close(fd);
  ok = ok && !Injected(FileStep::kReplace) && rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  FlushFolder(target.parent_path());
  return true;
}

bool ReplaceFileAtomically(const Path& file, std::string_view bytes) {
  FileUpdate update(file, UINTMAX_MAX, false);
  return update.Replace(bytes);
}

}  // namespace platform
