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

Location Locate(std::string_view file, std::string_view section, std::string_view key) {
  Location location;
  bool inSection = false;
  for (std::size_t begin = 0; begin < file.size();) {
    const std::size_t newline = file.find('\n', begin);
    const std::size_t end = newline == std::string_view::npos ? file.size() : newline;
    const std::size_t next = newline == std::string_view::npos ? file.size() : newline + 1;
    const ParsedLine line = ParseLine(file.substr(begin, end - begin));

    if (line.kind == LineKind::kSection) {
      if (inSection) break;  // the first matching section is the one that counts
      if (SameName(line.name, section)) {
        inSection = location.sectionFound = true;
        location.insertAt = next;
        location.insertNeedsNewline = newline == std::string_view::npos;
      }
    } else if (inSection && line.kind == LineKind::kKey) {
      location.insertAt = next;
      location.insertNeedsNewline = newline == std::string_view::npos;
      if (SameName(line.name, key)) {
        location.keyFound = true;
        location.key = line;
        location.key.nameEnd += begin;
        location.key.valueBegin += begin;
        location.key.valueEnd += begin;
        return location;
      }
    }
    begin = next;
  }
  return location;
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
  section = Trim(section);
  key = Trim(key);
  const Location location = Locate(file, section, key);
  std::string out;
  out.reserve(file.size() + section.size() + key.size() + value.size() + 8);
  if (location.keyFound && location.key.hasEquals) {
    out.append(file.substr(0, location.key.valueBegin));
    out.append(value);
    out.append(file.substr(location.key.valueEnd));
  } else if (location.keyFound) {
    out.append(file.substr(0, location.key.nameEnd));
    out.append("=");
    out.append(value);
    out.append(file.substr(location.key.nameEnd));
  } else if (location.sectionFound) {
    out.append(file.substr(0, location.insertAt));
    if (location.insertNeedsNewline) out.append("\r\n");
    out.append(key).append("=").append(value).append("\r\n");
    out.append(file.substr(location.insertAt));
  } else {
    out.append(file);
    if (!file.empty() && file.back() != '\n') out.append("\r\n");
    out.append("[").append(section).append("]\r\n");
    out.append(key).append("=").append(value).append("\r\n");
  }
  return out;
}

std::string ReadProfileValue(const std::filesystem::path& file, std::string_view section,
                              std::string_view key) {
  const platform::FileContents contents =
      platform::ReadRegularFile(file, platform::kMaxSettingsFileBytes);
  if (contents.state != platform::FileState::kRead) return {};
  std::optional<std::string> value = FindProfileValue(contents.bytes, section, key);
  if (!value) return {};
  std::string_view text = *value;
  text = text.substr(0, text.find('\0'));
  if (text.size() > kMaxProfileValue) {
    // Cut to the buffer's length, never between the two bytes of a character.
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

void WriteProfileValue(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value) {
  const platform::FileContents contents =
      platform::ReadRegularFile(file, platform::kMaxSettingsFileBytes);
  // A file we cannot read completely is not ours to rewrite.
  if (contents.state == platform::FileState::kUnusable) return;
  const std::string updated = StoreProfileValue(contents.bytes, section, key, value);
  if (contents.state == platform::FileState::kRead && updated == contents.bytes) return;
  // A failed write goes unnoticed: the old file stays as it was.
  platform::ReplaceFileAtomically(file, updated);
}

}  // namespace model
