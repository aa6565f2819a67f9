#include "model/profile_file.h"

#include "model/shift_jis.h"
#include "platform/atomic_file.h"
#include "platform/read_file.h"
#include "platform/settings_folder.h"

namespace model {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC; }

// Length of the character at pos: 2 for a Shift_JIS double-byte character, else 1.
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
  return IsShiftJisLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
                 IsTrailByte(static_cast<unsigned char>(text[pos + 1]))
             ? 2
             : 1;
}

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names are equal ignoring the case of ASCII letters; a double-byte character must match
// exactly, since its second byte is not a letter.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t pos = 0; pos < a.size();) {
    const std::size_t length = CharacterLength(a, pos);
    if (length == 2) {
      if (a.substr(pos, 2) != b.substr(pos, 2)) return false;
    } else if (FoldAscii(a[pos]) != FoldAscii(b[pos])) {
      return false;
    }
    pos += length;
  }
  return true;
}

enum class LineKind { kOther, kSection, kKey };

// One line of the file, offsets relative to the line's start.
struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;       // section name or key, trimmed
  std::size_t nameEnd = 0;     // key: end of the key's text
  bool hasEquals = false;      // key: "key=value" rather than a bare "key"
  std::size_t valueBegin = 0;  // key: the trimmed value, possibly empty
  std::size_t valueEnd = 0;
};

ParsedLine ParseLine(std::string_view line) {
  ParsedLine parsed;
  std::size_t begin = 0;
  while (begin < line.size() && IsBlank(line[begin])) ++begin;
  std::size_t end = line.size();
  while (end > begin && IsBlank(line[end - 1])) --end;
  if (begin == end || line[begin] == ';') return parsed;  // blank or comment

  if (line[begin] == '[') {
    // The last closing bracket that is not the second byte of a double-byte character.
    std::size_t close = std::string_view::npos;
    for (std::size_t pos = begin + 1; pos < end; pos += CharacterLength(line, pos)) {
      if (line[pos] == ']') close = pos;
    }
    if (close != std::string_view::npos) {
      parsed.kind = LineKind::kSection;
      parsed.name = Trim(line.substr(begin + 1, close - begin - 1));
      return parsed;
    }
  }

  // '=' is below the range of second bytes, so a plain search finds the real one.
  parsed.kind = LineKind::kKey;
  const std::size_t equals = line.find('=', begin);
  if (equals == std::string_view::npos) {
    parsed.name = line.substr(begin, end - begin);
    parsed.nameEnd = end;
    return parsed;
  }
  parsed.name = Trim(line.substr(begin, equals - begin));
  parsed.nameEnd = equals;
  parsed.hasEquals = true;
  parsed.valueBegin = equals + 1;
  while (parsed.valueBegin < end && IsBlank(line[parsed.valueBegin])) ++parsed.valueBegin;
  parsed.valueEnd = end;
  return parsed;
}

// Where a key stands in the file, or where it would go. Offsets are into the file.
struct Location {
  bool sectionFound = false;
  std::size_t insertAt = 0;         // after the section's last key line (or its header)
  bool insertNeedsNewline = false;  // that line is the file's last and has no line end
  bool keyFound = false;
  ParsedLine key;  // offsets made absolute
};

// One line of the file: where it ends, where the next begins, what it holds.
struct Line {
  std::size_t next = 0;
  bool last = false;  // the file's last line, without a line end
  ParsedLine parsed;
};

Line LineAt(std::string_view file, std::size_t begin) {
  const std::size_t newline = file.find('\n', begin);
  const std::size_t end = newline == std::string_view::npos ? file.size() : newline;
  return {newline == std::string_view::npos ? file.size() : newline + 1,
          newline == std::string_view::npos, ParseLine(file.substr(begin, end - begin))};
}

// The start of the first line at or after the line start from whose first byte other than
// blanks is '[': only such a line can be a section header. Outside the wanted section
// nothing else counts, and '[' is rare elsewhere, so a large file is passed over quickly.
std::size_t NextBracketLine(std::string_view file, std::size_t from) {
  for (;;) {
    const std::size_t bracket = file.find('[', from);
    if (bracket == std::string_view::npos) return bracket;
    std::size_t begin = bracket;
    while (begin > from && IsBlank(file[begin - 1])) --begin;
    if (begin == from || file[begin - 1] == '\n') return begin;
    from = file.find('\n', bracket);
    if (from == std::string_view::npos) return from;
    ++from;
  }
}

Location Locate(std::string_view file, std::string_view section, std::string_view key) {
  Location location;
  // The first matching section is the one that counts.
  std::size_t begin = 0;
  for (;;) {
    begin = NextBracketLine(file, begin);
    if (begin == std::string_view::npos) return location;
    const Line line = LineAt(file, begin);
    begin = line.next;
    if (line.parsed.kind == LineKind::kSection && SameName(line.parsed.name, section)) {
      location.sectionFound = true;
      location.insertAt = line.next;
      location.insertNeedsNewline = line.last;
      break;
    }
  }
  // Its keys run up to the next section header.
  while (begin < file.size()) {
    const Line line = LineAt(file, begin);
    if (line.parsed.kind == LineKind::kSection) break;
    if (line.parsed.kind == LineKind::kKey) {
      location.insertAt = line.next;
      location.insertNeedsNewline = line.last;
      if (SameName(line.parsed.name, key)) {
        location.keyFound = true;
        location.key = line.parsed;
        location.key.nameEnd += begin;
        location.key.valueBegin += begin;
        location.key.valueEnd += begin;
        return location;
      }
    }
    begin = line.next;
  }
  return location;
}

// The value as the Windows profile function hands it back: up to the first NUL, cut to its
// buffer, never between the two bytes of a character, without surrounding spaces.
std::string HandedBack(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (text.size() > kMaxProfileValue) {
    std::size_t length = 0;
    while (length + CharacterLength(text, length) <= kMaxProfileValue) {
      length += CharacterLength(text, length);
    }
    text = text.substr(0, length);
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key) {
  const Location location = Locate(file, Trim(section), Trim(key));
  if (!location.keyFound) return std::nullopt;
  std::string_view value =
      file.substr(location.key.valueBegin, location.key.valueEnd - location.key.valueBegin);
  // One pair of enclosing quotes is not part of the value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string StoreProfileValue(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view value) {
  std::string out(file);
  ApplyProfileValue(out, section, key, value);
  return out;
}

bool ApplyProfileValue(std::string& file, std::string_view section, std::string_view key,
                       std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  const Location location = Locate(file, section, key);
  if (location.keyFound && location.key.hasEquals) {
    const std::size_t length = location.key.valueEnd - location.key.valueBegin;
    if (file.compare(location.key.valueBegin, length, value) == 0) return false;
    file.replace(location.key.valueBegin, length, value);
  } else if (location.keyFound) {
    file.insert(location.key.nameEnd, std::string("=").append(value));
  } else if (location.sectionFound) {
    std::string line = location.insertNeedsNewline ? "\r\n" : "";
    line.append(key).append("=").append(value).append("\r\n");
    file.insert(location.insertAt, line);
  } else {
    if (!file.empty() && file.back() != '\n') file.append("\r\n");
    file.append("[").append(section).append("]\r\n");
    file.append(key).append("=").append(value).append("\r\n");
  }
  return true;
}

ProfileSnapshot ReadProfileFile(const platform::Path& file) {
  platform::FileContents contents =
      platform::ReadRegularFile(file, platform::kMaxSettingsFileBytes);
  return {contents.state == platform::FileState::kRead, std::move(contents.bytes)};
}

std::string ProfileValue(const ProfileSnapshot& snapshot, std::string_view section,
                         std::string_view key) {
  if (!snapshot.read) return {};
  const std::optional<std::string> value = FindProfileValue(snapshot.bytes, section, key);
  return value ? HandedBack(*value) : std::string();
}

std::string ReadProfileValue(const platform::Path& file, std::string_view section,
                              std::string_view key) {
  return ProfileValue(ReadProfileFile(file), section, key);
}

void WriteProfileValues(const platform::Path& file, std::span<const ProfileEntry> entries) {
  platform::FileContents contents =
      platform::ReadRegularFile(file, platform::kMaxSettingsFileBytes);
  // A file we cannot read completely is not ours to rewrite.
  if (contents.state == platform::FileState::kUnusable) return;
  bool changed = false;
  for (const ProfileEntry& entry : entries) {
    changed = ApplyProfileValue(contents.bytes, entry.section, entry.key, entry.value) || changed;
  }
  if (!changed) return;
  // A failed write goes unnoticed: the old file stays as it was.
  platform::ReplaceFileAtomically(file, contents.bytes);
}

void WriteProfileValue(const platform::Path& file, std::string_view section,
                        std::string_view key, std::string_view value) {
  const ProfileEntry entry{std::string(section), std::string(key), std::string(value)};
  WriteProfileValues(file, {&entry, 1});
}

}  // namespace model
