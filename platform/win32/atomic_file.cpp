// Whole-file replacement on Windows: a new file beside the old one, flushed, then moved over
// it, so the settings file is either the old one or the new one, never a torn one.

#include "platform/atomic_file.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>

namespace platform {

namespace {

class UniqueFile {
 public:
  explicit UniqueFile(HANDLE handle) : handle_(handle) {}
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;
  ~UniqueFile() { Close(); }

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    const bool ok = !valid() || CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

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
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Where the folder part of a path ends, after its separator ("C:\dir\" of "C:\dir\name").
std::size_t FolderLength(const std::wstring& file) {
  const std::size_t separator = file.find_last_of(L"\\/");
  return separator == std::wstring::npos ? 0 : separator + 1;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  const std::optional<std::wstring> target = FinalTarget(file.native());
  if (!target) return false;

  // What the user set on the file stays as it was: a read-only file is not replaced.
  const DWORD old = GetFileAttributesW(target->c_str());
  if (old != INVALID_FILE_ATTRIBUTES &&
      (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return false;
  }
  // The new file keeps the visible attributes of the old one.
  const DWORD kept = old == INVALID_FILE_ATTRIBUTES
                         ? 0
                         : old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);

  // Unique within the process by the counter, among processes by the id; a name left behind
  // by a crashed process is skipped by the exclusive create.
  static std::atomic<unsigned> counter{0};
  const std::size_t folderLength = FolderLength(*target);
  const std::wstring prefix =
      target->substr(0, folderLength) + L"~" + target->substr(folderLength) + L".";
  std::wstring temporary;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(counter++) + L".tmp";
    created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  UniqueFile out(created);
  if (!out.valid()) return false;

  bool ok = WriteAll(out.get(), bytes) && FlushFileBuffers(out.get()) != 0;
  ok = out.Close() && ok;
  ok = ok && MoveFileExW(temporary.c_str(), target->c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
