/*
 * Joins and splits names as plain text, without touching the disk, and turns them into UTF-8 for
 * messages.
 */
#include "platform/path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

Path JoinPath(const Path& folder, std::string_view name) {
  Path text = folder;
#ifdef _WIN32
  // A drive's root ("C:\") already ends with a separator; '/' also separates here.
  const bool separated = !text.empty() && (text.back() == L'\\' || text.back() == L'/');
  if (!separated) text += L'\\';
#else
  if (text.empty() || text.back() != '/') text += '/';
#endif
  // On Windows each char is widened by itself, which is right for ASCII only.
  text.append(name.begin(), name.end());
  return text;
}

Path FolderOf(const Path& name) {
#ifdef _WIN32
  const std::size_t separator = name.find_last_of(L"\\/");
#else
  const std::size_t separator = name.rfind('/');
#endif
  if (separator == Path::npos) return {};
  // A separator at 0 is kept: "/a" gives "/", while "/a/b" gives "/a".
  return name.substr(0, separator == 0 ? 1 : separator);
}

std::string PathText(const Path& path) {
#ifdef _WIN32
  if (path.empty()) return {};
  // This call only measures; the explicit size means no terminator is counted, and a failure (0)
  // ends as empty text.
  const int length = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), text.data(),
                        length, nullptr, nullptr);
  }
  return text;
#else
  return path;
#endif
}

}  // namespace platform
