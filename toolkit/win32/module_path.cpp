#include "toolkit/win32/module_path.h"

#include <string>

#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

std::filesystem::path ModulePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) return {};
    if (length < size) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);  // cut off: try again with more room
  }
}

}  // namespace toolkit::win32
