#include "platform/read_file.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/read_all.h"
#include "platform/win32/faults.h"
#include "platform/win32/save_lock.h"
#include "platform/win32/unique_file.h"

namespace platform {

using win32::Injected;
using win32::UniqueFile;

FileContents ReadRegularFile(const Path& file, std::uintmax_t maxBytes) {
  if (Injected(FileStep::kOpen)) return {FileState::kUnusable, {}};
  // A save of the file by another process is waited for before the file is opened: the save
  // could not replace a file held open, and one rewriting it in place would be read half-done.
  // One that holds its lock for longer than a save takes does not keep the file from being
  // read: the lock is not held then, on purpose.
  const win32::SaveLock lock(file);
  // A directory does not open without FILE_FLAG_BACKUP_SEMANTICS. A name that leads to a
  // pipe opens at once; the server of that pipe then gets no right to act as us.
  UniqueFile handle(CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN |
                                    SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                nullptr));
  if (!handle.valid()) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {missing ? FileState::kMissing : FileState::kUnusable, {}};
  }
  // Pipes and character devices are never read; only a file on a disk.
  LARGE_INTEGER size{};
  if (GetFileType(handle.get()) != FILE_TYPE_DISK || !GetFileSizeEx(handle.get(), &size) ||
      size.QuadPart < 0 || static_cast<std::uintmax_t>(size.QuadPart) > maxBytes) {
    return {FileState::kUnusable, {}};
  }
  FileContents contents{FileState::kRead, {}};
  const auto read = [&](char* into, std::size_t room) -> std::optional<std::size_t> {
    DWORD got = 0;
    if (Injected(FileStep::kRead) ||
        !ReadFile(handle.get(), into, static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30)),
                  &got, nullptr)) {
      return std::nullopt;
    }
    return got;
  };
  if (!ReadAll(read, contents.bytes, static_cast<std::size_t>(size.QuadPart), maxBytes)) {
    return {FileState::kUnusable, {}};
  }
  return contents;
}

}  // namespace platform
