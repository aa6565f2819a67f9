/*
 * Builds the temporary names of a save and parses them back, both through one shared prefix, so
 * that a name made here yields its process id again and anything that deviates yields nothing.
 */
#include "platform/temporary_name.h"

#include <string>
#include <string_view>

namespace platform {

namespace {

using Native = Path;
using Char = Native::value_type;
using View = std::basic_string_view<Char>;

#ifdef _WIN32
constexpr Char kMark = L'~';
#else
constexpr Char kMark = '.';
#endif

Native Ascii(std::string_view text) { return Native(text.begin(), text.end()); }

Native Digits(std::uintmax_t number) { return Ascii(std::to_string(number)); }

Native Prefix(const Path& fileName) { return Native(1, kMark) + fileName + Char('.'); }

// The decimal number at the front of text, at most max, taken off the text.
std::optional<std::uint64_t> TakeNumber(View& text, std::uint64_t max) {
  std::uint64_t number = 0;
  std::size_t length = 0;
  while (length < text.size() && text[length] >= Char('0') && text[length] <= Char('9')) {
    number = number * 10 + static_cast<std::uint64_t>(text[length] - Char('0'));
    // Tested after each digit, so with UINT32_MAX as max the 64-bit number cannot overflow however
    // long the run: 4294967296 is refused at its tenth digit.
    if (number > max) return std::nullopt;
    ++length;
  }
  if (length == 0) return std::nullopt;
  text.remove_prefix(length);
  return number;
}

}  // namespace

Path TemporaryFileName(const Path& fileName, std::uint32_t pid, unsigned counter) {
  return Prefix(fileName) + Digits(pid) + Char('-') + Digits(counter) + Ascii(".tmp");
}

std::optional<std::uint32_t> TemporaryFileOwner(const Path& entry, const Path& fileName) {
  const Native prefix = Prefix(fileName);
  View text = entry;
  // An entry shorter than the prefix gives a shorter piece here, which simply compares unequal.
  if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
  text.remove_prefix(prefix.size());
  const std::optional<std::uint64_t> pid = TakeNumber(text, UINT32_MAX);
  if (!pid || text.empty() || text.front() != Char('-')) return std::nullopt;
  text.remove_prefix(1);
  // The counter must be there but its value is dropped; for "a.ini" on POSIX, ".a.ini.12-3.tmp"
  // gives 12 and ".a.ini.12-3.tmpx" nothing.
  if (!TakeNumber(text, UINT32_MAX) || text != Ascii(".tmp")) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(*pid);
}

}  // namespace platform
