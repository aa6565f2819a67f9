#pragma once
// The lock by which saves of one file take turns, and readers wait for a save in progress: a
// mutex of the session named after the file's full path. Not a lock on the file itself, and
// taken before the file is opened: a handle open on a file keeps a save from replacing it. A
// mutex whose holder was killed is abandoned, and the next waiter takes it as free.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform::win32 {

// The final path of what the handle opens ("\\?\C:\dir\name").
inline std::optional<std::wstring> FinalPathOf(HANDLE handle) {
  std::wstring target(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < target.size()) {
      target.resize(length);
      return target;
    }
    target.resize(length);
  }
}

class SaveLock {
 public:
  // Waits while another process holds the lock, for as long as a save can take and then some:
  // a holder that never lets go (a suspended process) leaves the lock not held rather than the
  // program hanging.
  explicit SaveLock(const std::wstring& file) {
    // One name for the spellings a program gives one file: relative or full, with or without
    // the "\\?\" form, in any case. The mutex's name is a hash of it, as a name is limited in
    // length and may not hold a backslash.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          GetFullPathNameW(file.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
      if (length == 0) return;
      const bool fits = length < full.size();
      full.resize(length);
      if (fits) break;
    }
    if (full.rfind(L"\\\\?\\UNC\\", 0) == 0) {
      full.replace(0, 8, L"\\\\");
    } else if (full.rfind(L"\\\\?\\", 0) == 0) {
      full.erase(0, 4);
    }
    CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (const wchar_t c : full) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211u;
    wchar_t name[64];
    wsprintfW(name, L"Local\\file-save-%08lx%08lx", static_cast<unsigned long>(hash >> 32),
              static_cast<unsigned long>(hash & 0xFFFFFFFFu));
    mutex_ = CreateMutexW(nullptr, FALSE, name);
    if (mutex_ == nullptr) return;
    const DWORD waited = WaitForSingleObject(mutex_, 10'000);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  ~SaveLock() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
  }

  bool held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

}  // namespace platform::win32
