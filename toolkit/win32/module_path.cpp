/*
 * Asks the system for the executable's path and cuts folder and stem out of paths by text search
 * alone.
 */
#include "toolkit/win32/module_path.h"

#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

std::wstring ModulePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) return {};
    // A result as long as the buffer means a truncated path, so only a shorter one is accepted;
    // 260 characters grow to 520, then 1040.
    if (length < size) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // cut off: try again with more room
  }
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  // A drive's root keeps its separator: "C:\" of "C:\OSSIO.exe".
  if (separator == 2 && path.size() > 1 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, separator);
}

std::wstring StemOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
  const std::size_t dot = name.find_last_of(L'.');
  // A leading dot starts no extension: ".profile" stays whole, while "a.b.exe" gives "a.b".
  if (dot != std::wstring::npos && dot != 0) name.resize(dot);
  return name;
}

}  // namespace toolkit::win32
