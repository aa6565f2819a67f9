// Whole-file replacement on Windows: a new file beside the old one, flushed, then moved over
// it, so the settings file is either the old one or the new one, never a torn one.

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

#include "platform/process.h"
#include "platform/temporary_name.h"
#include "platform/win32/faults.h"
#include "platform/win32/unique_file.h"

namespace platform {

using win32::Injected;
using win32::UniqueFile;

namespace {

// The file at the end of any chain of symbolic links, the name itself for a file not yet
// there, or nothing when it cannot be told (a link whose target is missing, no access).
std::optional<std::wstring> FinalTarget(const std::wstring& file) {
  // Opening without access rights follows every link to the end.
  UniqueFile handle(CreateFileW(file.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) {
    const DWORD error = GetLastError();
    const bool absent = GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES;
    return error == ERROR_FILE_NOT_FOUND && absent ? std::optional<std::wstring>(file)
                                                   : std::nullopt;
  }
  std::wstring target(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle.get(), target.data(), static_cast<DWORD>(target.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < target.size()) {
      target.resize(length);
      return target;
    }
    target.resize(length);
  }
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

// Where the folder part of a path ends, after its separator ("C:\dir\" of "C:\dir\name").
std::size_t FolderLength(const std::wstring& file) {
  const std::size_t separator = file.find_last_of(L"\\/");
  return separator == std::wstring::npos ? 0 : separator + 1;
}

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
// temporary file can be made): not atomic, but the only way the save reaches the file. The
// disk space is reserved first, so that a full disk fails before the first byte changes.
bool WriteInPlace(const std::wstring& target, std::string_view bytes) {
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
  if (!WriteAll(out.get(), bytes)) return false;
  if (Injected(FileStep::kTruncate) || !SetFilePointerEx(out.get(), length, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(out.get())) {
    return false;
  }
  return Flush(out.get()) && Close(out);
}

}  // namespace

bool ReplaceFileAtomically(const Path& file, std::string_view bytes) {
  const std::optional<std::wstring> target = FinalTarget(file);
  if (!target) return false;

  // What the user set on the file stays as it was: a read-only file is not replaced.
  const DWORD old = GetFileAttributesW(target->c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return false;
  // The new file keeps the visible attributes and the access list of the old one.
  const DWORD kept = exists ? old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                            : 0;
  std::optional<KeptAccess> access;
  if (exists) access.emplace(*target);

  RemoveLeftovers(*target);
  // Unique within the process by the counter, among processes by the id; a name left behind
  // by a crashed process is skipped by the exclusive create.
  static std::atomic<unsigned> counter{0};
  const std::size_t folderLength = FolderLength(*target);
  const Path name = target->substr(folderLength);
  std::wstring temporary;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = target->substr(0, folderLength) +
                TemporaryFileName(name, CurrentProcessId(), counter++);
    if (Injected(FileStep::kCreate)) break;
    created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, access ? access->get() : nullptr,
                          CREATE_NEW, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  UniqueFile out(created);
  if (!out.valid()) {
    if (exists && GetLastError() == ERROR_ACCESS_DENIED) return WriteInPlace(*target, bytes);
    return false;
  }

  bool ok = WriteAll(out.get(), bytes) && Flush(out.get());
  ok = Close(out) && ok;
  ok = ok && !Injected(FileStep::kReplace) &&
       MoveFileExW(temporary.c_str(), target->c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    out.Close();  // a file still open cannot be deleted
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
