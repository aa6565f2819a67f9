#include "model/profile_file.h"

#include <cstdint>
#include <utility>

#include "model/shift_jis.h"
#include "platform/atomic_file.h"
#include "platform/read_file.h"

namespace model {

namespace {

// How a file's text makes characters of bytes: Shift_JIS in the code page, UTF-8 in Unicode.
// No byte of either that follows a character's first is ASCII, but a Shift_JIS second byte:
// brackets are found by the character, not by the byte.
enum class Characters { kShiftJis, kUtf8 };

Characters CharactersOf(ProfileEncoding encoding) {
  return encoding == ProfileEncoding::kCodePage ? Characters::kShiftJis : Characters::kUtf8;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC; }

// The number of bytes a UTF-8 sequence's first byte announces (1 for any other byte).
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF8 ? 4 : 1;
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Length of the character at pos: 2 for a Shift_JIS double-byte character, the length of a
// whole UTF-8 sequence, else 1.
std::size_t CharacterLength(std::string_view text, std::size_t pos, Characters characters) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (characters == Characters::kShiftJis) {
    return IsShiftJisLeadByte(byte) && pos + 1 < text.size() &&
                   IsTrailByte(static_cast<unsigned char>(text[pos + 1]))
               ? 2
               : 1;
  }
  const std::size_t length = Utf8Length(byte);
  std::size_t whole = 1;
  while (whole < length && pos + whole < text.size() && IsContinuation(text[pos + whole])) {
    ++whole;
  }
  return whole;
}

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names are equal ignoring the case of ASCII letters; a character of several bytes must match
// exactly (a Shift_JIS second byte may look like a letter).
bool SameName(std::string_view a, std::string_view b, Characters characters) {
  if (a.size() != b.size()) return false;
  for (std::size_t pos = 0; pos < a.size();) {
    const std::size_t length = CharacterLength(a, pos, characters);
    if (length > 1) {
      if (a.substr(pos, length) != b.substr(pos, length)) return false;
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

ParsedLine ParseLine(std::string_view line, Characters characters) {
  ParsedLine parsed;
  std::size_t begin = 0;
  while (begin < line.size() && IsBlank(line[begin])) ++begin;
  std::size_t end = line.size();
  while (end > begin && IsBlank(line[end - 1])) --end;
  if (begin == end || line[begin] == ';') return parsed;  // blank or comment

  if (line[begin] == '[') {
    // The last closing bracket that is not part of a character of several bytes.
    std::size_t close = std::string_view::npos;
    for (std::size_t pos = begin + 1; pos < end; pos += CharacterLength(line, pos, characters)) {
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

// One line of the file: where the next begins, what it holds.
struct Line {
  std::size_t next = 0;
  bool last = false;  // the file's last line, without a line end
  ParsedLine parsed;
};

// A line ends at CR, LF or CRLF, as the Windows functions read a file.
Line LineAt(std::string_view file, std::size_t begin, Characters characters) {
  const std::size_t end = file.find_first_of("\r\n", begin);
  if (end == std::string_view::npos) {
    return {file.size(), true, ParseLine(file.substr(begin), characters)};
  }
  const std::size_t next = file.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
  return {next, false, ParseLine(file.substr(begin, end - begin), characters)};
}

// The line end for a line put in: the file's own where its first line ends in CR alone, for
// an editor of such files shows a CRLF as two line ends; CRLF otherwise.
std::string_view LineEndOf(std::string_view file) {
  const std::size_t end = file.find_first_of("\r\n");
  return end != std::string_view::npos && file.compare(end, 2, "\r\n") != 0 && file[end] == '\r'
             ? "\r"
             : "\r\n";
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
    if (begin == from || IsLineEnd(file[begin - 1])) return begin;
    const std::size_t end = file.find_first_of("\r\n", bracket);
    if (end == std::string_view::npos) return end;
    from = end + 1;
  }
}

Location Locate(std::string_view file, std::string_view section, std::string_view key,
                Characters characters) {
  Location location;
  // The first matching section is the one that counts.
  std::size_t begin = 0;
  for (;;) {
    begin = NextBracketLine(file, begin);
    if (begin == std::string_view::npos) return location;
    const Line line = LineAt(file, begin, characters);
    begin = line.next;
    if (line.parsed.kind == LineKind::kSection && SameName(line.parsed.name, section, characters)) {
      location.sectionFound = true;
      location.insertAt = line.next;
      location.insertNeedsNewline = line.last;
      break;
    }
  }
  // Its keys run up to the next section header.
  while (begin < file.size()) {
    const Line line = LineAt(file, begin, characters);
    if (line.parsed.kind == LineKind::kSection) break;
    if (line.parsed.kind == LineKind::kKey) {
      location.insertAt = line.next;
      location.insertNeedsNewline = line.last;
      if (SameName(line.parsed.name, key, characters)) {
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
// buffer, never inside a character, without surrounding spaces.
std::string HandedBack(std::string_view text, Characters characters) {
  text = text.substr(0, text.find('\0'));
  if (text.size() > kMaxProfileValue) {
    std::size_t length = 0;
    while (length + CharacterLength(text, length, characters) <= kMaxProfileValue) {
      length += CharacterLength(text, length, characters);
    }
    text = text.substr(0, length);
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key, ProfileEncoding encoding) {
  const Location location = Locate(file, Trim(section), Trim(key), CharactersOf(encoding));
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
                              std::string_view value, ProfileEncoding encoding) {
  std::string out(file);
  ApplyProfileValue(out, section, key, value, encoding);
  return out;
}

bool ApplyProfileValue(std::string& file, std::string_view section, std::string_view key,
                       std::string_view value, ProfileEncoding encoding) {
  section = Trim(section);
  key = Trim(key);
  const Location location = Locate(file, section, key, CharactersOf(encoding));
  const std::string_view end = LineEndOf(file);
  if (location.keyFound && location.key.hasEquals) {
    const std::size_t length = location.key.valueEnd - location.key.valueBegin;
    if (file.compare(location.key.valueBegin, length, value) == 0) return false;
    file.replace(location.key.valueBegin, length, value);
  } else if (location.keyFound) {
    file.insert(location.key.nameEnd, std::string("=").append(value));
  } else if (location.sectionFound) {
    std::string line(location.insertNeedsNewline ? end : "");
    line.append(key).append("=").append(value).append(end);
    file.insert(location.insertAt, line);
  } else {
    const std::string ending(end);
    if (!file.empty() && !IsLineEnd(file.back())) file.append(ending);
    file.append("[").append(section).append("]").append(ending);
    file.append(key).append("=").append(value).append(ending);
  }
  return true;
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Whether every byte belongs to a whole UTF-8 sequence.
bool IsUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead >= 0x80 && (lead < 0xC2 || lead >= 0xF5)) return false;
    const std::size_t length = CharacterLength(text, pos, Characters::kUtf8);
    if (length != Utf8Length(lead)) return false;
    pos += length;
  }
  return true;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16 units as UTF-8; an unpaired surrogate becomes its own three bytes, so that the text
// turns back into the same units. An odd last byte is left out.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::string text;
  text.reserve(bytes.size());
  const auto unit = [&](std::size_t at) -> std::uint32_t {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const std::uint32_t high = unit(at);
    if (high >= 0xD800 && high < 0xDC00 && at + 3 < bytes.size()) {
      const std::uint32_t low = unit(at + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(text, 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    AppendUtf8(text, high);
  }
  return text;
}

// The text as UTF-16 units. It is what FromUtf16 made plus the values and names stored into
// it; a byte that is no part of a whole sequence becomes U+FFFD.
std::string ToUtf16(std::string_view text, bool bigEndian) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  const auto put = [&](std::uint32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = CharacterLength(text, at, Characters::kUtf8);
    if (lead >= 0x80 && (Utf8Length(lead) == 1 || length != Utf8Length(lead))) {
      put(0xFFFD);
      at += length;
      continue;
    }
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    if (code >= 0x10000) {
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code);
    }
    at += length;
  }
  return bytes;
}

// What the format ignores at the end of a file, in its encoding: spaces, which trim away from
// the last line or make a blank one.
std::string_view Filler(ProfileEncoding encoding) {
  switch (encoding) {
    case ProfileEncoding::kUtf16Le: return std::string_view(" \0", 2);
    case ProfileEncoding::kUtf16Be: return std::string_view("\0 ", 2);
    case ProfileEncoding::kCodePage:
    case ProfileEncoding::kUtf8: break;
  }
  return " ";
}

}  // namespace

ProfileText DecodeProfile(std::string_view bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts(kUtf8Mark)) {
    std::string_view text = bytes.substr(kUtf8Mark.size());
    return {IsUtf8(text) ? ProfileEncoding::kUtf8 : ProfileEncoding::kCodePage,
            std::string(kUtf8Mark), std::string(text)};
  }
  for (const bool bigEndian : {false, true}) {
    const std::string_view mark = bigEndian ? kUtf16BeMark : kUtf16LeMark;
    if (!starts(mark)) continue;
    return {bigEndian ? ProfileEncoding::kUtf16Be : ProfileEncoding::kUtf16Le, std::string(mark),
            FromUtf16(bytes.substr(mark.size()), bigEndian)};
  }
  return {ProfileEncoding::kCodePage, {}, std::string(bytes)};
}

std::string EncodeProfile(ProfileText text) {
  const bool bigEndian = text.encoding == ProfileEncoding::kUtf16Be;
  if (bigEndian || text.encoding == ProfileEncoding::kUtf16Le) {
    return text.mark + ToUtf16(text.text, bigEndian);
  }
  // The text itself, a large file not copied once more.
  text.text.insert(0, text.mark);
  return std::move(text.text);
}

ProfileSnapshot ReadProfileFile(const platform::Path& file) {
  platform::FileContents contents = platform::ReadRegularFile(file, kMaxProfileFileBytes);
  if (contents.state != platform::FileState::kRead) return {};
  ProfileText text = DecodeProfile(contents.bytes);
  return {true, text.encoding, std::move(text.text)};
}

std::string ProfileValue(const ProfileSnapshot& snapshot, std::string_view section,
                         std::string_view key) {
  if (!snapshot.read) return {};
  const std::optional<std::string> value =
      FindProfileValue(snapshot.text, section, key, snapshot.encoding);
  return value ? HandedBack(*value, CharactersOf(snapshot.encoding)) : std::string();
}

std::string ReadProfileValue(const platform::Path& file, std::string_view section,
                              std::string_view key) {
  return ProfileValue(ReadProfileFile(file), section, key);
}

bool WriteProfileValues(const platform::Path& file, std::span<const ProfileEntry> entries,
                        const ProfileNameForm& nameForm) {
  // Held from the read to the replacement: another process's save of the file waits.
  platform::FileUpdate update(file, kMaxProfileFileBytes);
  // A file we cannot read completely is not ours to rewrite.
  if (update.contents().state == platform::FileState::kUnusable) return false;
  ProfileText text = DecodeProfile(update.contents().bytes);
  bool changed = false;
  for (const ProfileEntry& entry : entries) {
    std::optional<std::string> section = entry.section;
    std::optional<std::string> key = entry.key;
    if (nameForm) {
      section = nameForm(entry.section, text.encoding);
      key = nameForm(entry.key, text.encoding);
    }
    if (!section || !key) continue;
    changed = ApplyProfileValue(text.text, *section, *key, entry.value, text.encoding) || changed;
  }
  if (!changed) return true;
  const ProfileEncoding encoding = text.encoding;
  const std::string bytes = EncodeProfile(std::move(text));
  // The next start would read no file at all.
  if (bytes.size() > kMaxProfileFileBytes) return false;
  return update.Replace(bytes, Filler(encoding));
}

bool WriteProfileValue(const platform::Path& file, std::string_view section,
                       std::string_view key, std::string_view value) {
  const ProfileEntry entry{std::string(section), std::string(key), std::string(value)};
  return WriteProfileValues(file, {&entry, 1});
}

}  // namespace model
