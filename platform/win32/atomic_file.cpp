// Whole-file replacement on Windows: a new file beside the old one, flushed, then moved over
// it, so the settings file is either the old one or the new one, never a torn one. Saves of
// one file take turns by its lock (platform/win32/save_lock.h).

#include "platform/atomic_file.h"

#include <windows.h>
// After <windows.h>, which it builds on.
#include <aclapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/in_place.h"
#include "platform/process.h"
#include "platform/read_file.h"
#include "platform/temporary_name.h"
#include "platform/win32/faults.h"
#include "platform/win32/save_lock.h"
#include "platform/win32/unique_file.h"

namespace platform {

using win32::Injected;
using win32::UniqueFile;

namespace {

// Where the folder part of a path ends, after its separator ("C:\dir\" of "C:\dir\name").
std::size_t FolderLength(const std::wstring& file) {
  const std::size_t separator = file.find_last_of(L"\\/");
  return separator == std::wstring::npos ? 0 : separator + 1;
}

// The file at the end of any chain of symbolic links, for a file not yet there its folder's
// final path and its name (so that every spelling of one file gives one name, and one lock),
// or nothing when it cannot be told (a link whose target is missing, no access).
std::optional<std::wstring> FinalTarget(const std::wstring& file) {
  // Opening without access rights follows every link to the end.
  const auto open = [](const std::wstring& name) {
    return UniqueFile(CreateFileW(name.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  };
  const UniqueFile handle = open(file);
  if (handle.valid()) return win32::FinalPathOf(handle.get());
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND || GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
    return std::nullopt;
  }
  const std::size_t folderLength = FolderLength(file);
  const UniqueFile folder = open(folderLength > 0 ? file.substr(0, folderLength) : L".");
  if (!folder.valid()) return std::nullopt;
  std::optional<std::wstring> target = win32::FinalPathOf(folder.get());
  if (!target) return std::nullopt;
  if (target->back() != L'\\') *target += L'\\';
  return *target + file.substr(folderLength);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    if (Injected(FileStep::kWrite)) return false;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool Flush(HANDLE file) { return !Injected(FileStep::kFlush) && FlushFileBuffers(file) != 0; }

bool Close(UniqueFile& file) { return !Injected(FileStep::kClose) && file.Close(); }

std::uint64_t Ticks(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// Removes the temporary files of target that killed saves left behind: our own name
// pattern only, plain files only, old enough, and not of another process still running.
void RemoveLeftovers(const std::wstring& target) {
  const std::wstring folder = target.substr(0, FolderLength(target));
  const Path name = target.substr(folder.size());
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW((folder + L"*.tmp").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  // Owned: a step a test stops leaves the loop by an exception.
  const std::unique_ptr<void, decltype(&FindClose)> owned(find, &FindClose);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  constexpr std::uint64_t kTicksPerSecond = 10'000'000;  // FILETIME counts 100 ns
  do {
    const std::optional<std::uint32_t> owner = TemporaryFileOwner(entry.cFileName, name);
    if (!owner || (*owner != CurrentProcessId() && IsProcessRunning(*owner))) continue;
    if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        Ticks(now) < Ticks(entry.ftLastWriteTime) + kLeftoverAge.count() * kTicksPerSecond) {
      continue;
    }
    if (Injected(FileStep::kRemoveLeftover)) continue;
    DeleteFileW((folder + entry.cFileName).c_str());  // a failure leaves it for a later save
  } while (FindNextFileW(find, &entry));
}

// The old file's access list when it was set on the file itself rather than inherited from
// its folder: the new file is created with it, so that no byte of it is ever open to more
// users than the old file was. An inherited list the new file inherits anyway.
class KeptAccess {
 public:
  explicit KeptAccess(const std::wstring& target) {
    PACL list = nullptr;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &list, nullptr, &descriptor_) != ERROR_SUCCESS) {
      descriptor_ = nullptr;
    } else if (!GetSecurityDescriptorControl(descriptor_, &control, &revision) ||
               (control & SE_DACL_PROTECTED) == 0) {
      LocalFree(descriptor_);
      descriptor_ = nullptr;
    }
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
    attributes_.bInheritHandle = FALSE;
  }
  KeptAccess(const KeptAccess&) = delete;
  KeptAccess& operator=(const KeptAccess&) = delete;
  ~KeptAccess() {
    if (descriptor_ != nullptr) LocalFree(descriptor_);
  }

  // For CreateFileW: nothing when the new file may inherit its folder's list.
  SECURITY_ATTRIBUTES* get() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// The file itself rewritten, for a file we may write in a folder we may not (where no
// temporary file can be made). The disk space is reserved first, so that a full disk fails
// before the first byte changes. Then the bytes that change go in one write, the new text
// padded to the old length with what the format ignores: killed before it, the file is the old
// one; after it, one that reads as the new one, also before the cut to the new length.
bool WriteInPlace(const std::wstring& target, std::string_view bytes, std::string_view oldBytes,
                  std::string_view filler) {
  if (Injected(FileStep::kOpenInPlace)) return false;
  UniqueFile out(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!out.valid() || GetFileType(out.get()) != FILE_TYPE_DISK ||
      !GetFileSizeEx(out.get(), &size)) {
    return false;
  }
  LARGE_INTEGER length{};
  length.QuadPart = static_cast<LONGLONG>(bytes.size());
  if (length.QuadPart > size.QuadPart) {
    if (Injected(FileStep::kReserve)) return false;
    // Reserved beyond the end, the file's length and bytes unchanged; a file system that
    // cannot reserve leaves it to the write to find out.
    FILE_ALLOCATION_INFO reserve{length};
    if (!SetFileInformationByHandle(out.get(), FileAllocationInfo, &reserve, sizeof reserve) &&
        GetLastError() == ERROR_DISK_FULL) {
      return false;
    }
  }
  const InPlaceWrite write =
      PlanInPlaceWrite(bytes, oldBytes, static_cast<std::size_t>(size.QuadPart), filler);
  LARGE_INTEGER from{};
  from.QuadPart = static_cast<LONGLONG>(write.from);
  if (write.to > write.from &&
      (!SetFilePointerEx(out.get(), from, nullptr, FILE_BEGIN) ||
       !WriteAll(out.get(), std::string_view(write.padded).substr(write.from, write.to - write.from)))) {
    return false;
  }
  if (write.padded.size() > bytes.size() &&
      (Injected(FileStep::kTruncate) || !SetFilePointerEx(out.get(), length, nullptr, FILE_BEGIN) ||
       !SetEndOfFile(out.get()))) {
    return false;
  }
  return Flush(out.get()) && Close(out);
}

}  // namespace

struct FileUpdate::Lock {
  explicit Lock(const std::wstring& file) : lock(file) {}
  win32::SaveLock lock;
};

FileUpdate::FileUpdate(const Path& file, std::uintmax_t maxBytes, bool read) {
  contents_.state = FileState::kUnusable;
  // The lock first: the file is opened only under it (platform/win32/save_lock.h).
  if (Injected(FileStep::kLock)) return;
  auto lock = std::make_unique<Lock>(file);
  if (!lock->lock.held()) return;
  const std::optional<std::wstring> target = FinalTarget(file);
  if (!target) return;
  target_ = *target;
  if (read) {
    // The reader takes the same lock again, which this thread holds already.
    contents_ = ReadRegularFile(*target, maxBytes);
  } else {
    contents_.state = GetFileAttributesW(target->c_str()) == INVALID_FILE_ATTRIBUTES
                          ? FileState::kMissing
                          : FileState::kRead;
  }
  if (contents_.state != FileState::kUnusable) lock_ = std::move(lock);
}

FileUpdate::~FileUpdate() = default;

bool FileUpdate::Replace(std::string_view bytes, std::string_view filler) {
  if (contents_.state == FileState::kUnusable || !lock_) return false;
  const std::wstring& target = target_;

  // What the user set on the file stays as it was: a read-only file is not replaced.
  const DWORD old = GetFileAttributesW(target.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return false;
  // The new file keeps the visible attributes and the access list of the old one.
  const DWORD kept = exists ? old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                            : 0;
  std::optional<KeptAccess> access;
  if (exists) access.emplace(target);

  RemoveLeftovers(target);
  // Unique within the process by the counter, among processes by the id; a name left behind
  // by a crashed process is skipped by the exclusive create.
  static std::atomic<unsigned> counter{0};
  const std::size_t folderLength = FolderLength(target);
  const Path name = target.substr(folderLength);
  std::wstring temporary;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = target.substr(0, folderLength) +
                TemporaryFileName(name, CurrentProcessId(), counter++);
    if (Injected(FileStep::kCreate)) break;
    created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, access ? access->get() : nullptr,
                          CREATE_NEW, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  UniqueFile out(created);
  if (!out.valid()) {
    if (exists && GetLastError() == ERROR_ACCESS_DENIED) {
      return WriteInPlace(target, bytes, contents_.bytes, filler);
    }
    return false;
  }

  bool ok = WriteAll(out.get(), bytes) && Flush(out.get());
  ok = Close(out) && ok;
  ok = ok && !Injected(FileStep::kReplace) &&
       MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    out.Close();  // a file still open cannot be deleted
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

bool ReplaceFileAtomically(const Path& file, std::string_view bytes) {
  FileUpdate update(file, UINTMAX_MAX, false);
  return update.Replace(bytes);
}

}  // namespace platform
