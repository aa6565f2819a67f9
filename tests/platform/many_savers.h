#pragma once
// What several processes that saved one file at once must leave: the section, each saver's
// key with its last value, and the comment the file began with, nothing else.

#include <algorithm>
#include <string>
#include <vector>

namespace test {

// The file "[A]" + a long comment, to which each of the savers added "K<n>=<rounds>".
inline std::string ManySaversStart() { return "[A]\r\n; " + std::string(1 << 20, 'z') + "\r\n"; }

// The file's lines, sorted, the comment left out; a last line without its line end is marked.
inline std::vector<std::string> SortedLinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back("(no line end) " + bytes.substr(at, 40));
      break;
    }
    if (bytes.compare(at, 2, "; ") != 0) lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

inline std::vector<std::string> ManySaversEnd(int savers, int rounds) {
  std::vector<std::string> lines = {"[A]"};
  for (int saver = 0; saver < savers; ++saver) {
    lines.push_back("K" + std::to_string(saver) + "=" + std::to_string(rounds));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace test
