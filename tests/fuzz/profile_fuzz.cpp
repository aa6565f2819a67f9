// Fuzz target: the profile file's reader and writer on arbitrary file bytes and names.
// Checks, besides the sanitizers: the reader agrees with a plain reference reader and the
// writer with a plain reference writer; after a store, the stored value reads back, no other
// value changed, and at most the old value's bytes were removed from the file. The same bytes
// also go through the file on disk: read once as a snapshot, whose values are those of the
// bytes, cut as the Windows function cuts them, and written back in one replacement.

#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/profile_file.h"
#include "model/shift_jis.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC; }

// The characters of a name: double-byte ones whole, single bytes with ASCII letters folded.
std::vector<std::string> Characters(std::string_view name) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < name.size();) {
    if (model::IsShiftJisLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size() &&
        IsTrail(static_cast<unsigned char>(name[i + 1]))) {
      out.emplace_back(name.substr(i, 2));
      i += 2;
    } else {
      char c = name[i++];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      out.emplace_back(1, c);
    }
  }
  return out;
}

bool SameName(std::string_view a, std::string_view b) { return Characters(a) == Characters(b); }

// The reader written the plain way: split into lines, trim, classify, look up.
std::optional<std::string> ReferenceFind(std::string_view file, std::string_view section,
                                         std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  bool inside = false;
  bool seen = false;
  std::size_t start = 0;
  while (start <= file.size()) {
    std::size_t stop = file.find('\n', start);
    if (stop == std::string_view::npos) stop = file.size();
    const std::string_view line = Trim(file.substr(start, stop - start));
    start = stop + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      std::size_t close = std::string_view::npos;
      std::size_t offset = 1;
      for (const std::string& character : Characters(line.substr(1))) {
        if (character == "]") close = offset;
        offset += character.size();
      }
      if (close != std::string_view::npos) {
        if (inside) return std::nullopt;
        if (!seen && SameName(Trim(line.substr(1, close - 1)), section)) inside = seen = true;
        continue;
      }
    }
    if (!inside) continue;
    const std::size_t equals = line.find('=');
    const std::string_view name =
        equals == std::string_view::npos ? line : Trim(line.substr(0, equals));
    if (!SameName(name, key)) continue;
    std::string_view value = equals == std::string_view::npos ? "" : Trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

std::size_t LeadingBlanks(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && IsBlank(text[count])) ++count;
  return count;
}

// The lines of the file: offsets of each line's text and of the next line.
struct RawLine {
  std::size_t begin, end, next;
  bool last;  // without a line end
};
std::vector<RawLine> Lines(std::string_view file) {
  std::vector<RawLine> lines;
  for (std::size_t begin = 0; begin < file.size();) {
    const std::size_t stop = file.find('\n', begin);
    if (stop == std::string_view::npos) {
      lines.push_back({begin, file.size(), file.size(), true});
      break;
    }
    lines.push_back({begin, stop, stop + 1, false});
    begin = stop + 1;
  }
  return lines;
}

// The section name of a trimmed line that is a section header.
std::optional<std::string_view> HeaderName(std::string_view line) {
  if (line.empty() || line[0] != '[') return std::nullopt;
  std::size_t close = std::string_view::npos;
  std::size_t offset = 1;
  for (const std::string& character : Characters(line.substr(1))) {
    if (character == "]") close = offset;
    offset += character.size();
  }
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The writer written the plain way: find the section's lines, then the key among them.
std::string ReferenceStore(std::string_view file, std::string_view section, std::string_view key,
                           std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  const std::vector<RawLine> lines = Lines(file);
  std::size_t header = lines.size();
  for (std::size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
    const std::optional<std::string_view> name =
        HeaderName(Trim(file.substr(lines[i].begin, lines[i].end - lines[i].begin)));
    if (name && SameName(*name, section)) header = i;
  }
  std::string out(file);
  if (header == lines.size()) {
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    out.append("[").append(section).append("]\r\n");
    return out.append(key).append("=").append(value).append("\r\n");
  }
  std::size_t after = header;  // the section's last key line
  for (std::size_t i = header + 1; i < lines.size(); ++i) {
    const std::string_view raw = file.substr(lines[i].begin, lines[i].end - lines[i].begin);
    const std::string_view line = Trim(raw);
    if (HeaderName(line)) break;
    if (line.empty() || line[0] == ';') continue;
    after = i;
    const std::size_t lineStart = lines[i].begin + LeadingBlanks(raw);
    const std::size_t lineEnd = lineStart + line.size();
    const std::size_t equals = line.find('=');
    const std::string_view name =
        equals == std::string_view::npos ? line : Trim(line.substr(0, equals));
    if (!SameName(name, key)) continue;
    if (equals == std::string_view::npos) return out.insert(lineEnd, std::string("=").append(value));
    const std::string_view rest = line.substr(equals + 1);
    const std::size_t valueStart = lineStart + equals + 1 + LeadingBlanks(rest);
    return out.replace(valueStart, lineEnd - valueStart, value);
  }
  std::string line = lines[after].last ? "\r\n" : "";
  line.append(key).append("=").append(value).append("\r\n");
  return out.insert(lines[after].next, line);
}

// A value as the Windows function hands it back: up to a NUL, at most 510 bytes and never
// half a character, without surrounding spaces.
std::string ReferenceHandedBack(std::string value) {
  value = value.substr(0, value.find('\0'));
  if (value.size() > model::kMaxProfileValue) {
    std::size_t length = 0;
    while (length < value.size()) {
      const bool pair = model::IsShiftJisLeadByte(static_cast<unsigned char>(value[length])) &&
                        length + 1 < value.size() &&
                        IsTrail(static_cast<unsigned char>(value[length + 1]));
      if (length + (pair ? 2 : 1) > model::kMaxProfileValue) break;
      length += pair ? 2 : 1;
    }
    value.resize(length);
  }
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

// A file of our own for the disk path, in memory where the system has such a folder.
const std::filesystem::path& DiskFile() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / ("profile_fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder / "fuzz.ini";
  }();
  return file;
}

void WriteRaw(const std::filesystem::path& file, std::string_view bytes) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written <= 0) std::abort();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  close(fd);
}

// Names and values for which "store, then find" is meant to give the value back.
bool EndsInsideACharacter(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const bool lead = model::IsShiftJisLeadByte(static_cast<unsigned char>(text[i]));
    if (lead && i + 1 == text.size()) return true;
    i += lead && IsTrail(static_cast<unsigned char>(text[i + 1])) ? 2 : 1;
  }
  return false;
}
bool StorableSection(std::string_view s) {
  return s.find('\n') == std::string_view::npos && !EndsInsideACharacter(Trim(s));
}
bool StorableKey(std::string_view k) {
  k = Trim(k);
  return k.find_first_of("\n=") == std::string_view::npos &&
         (k.empty() || (k[0] != ';' && k[0] != '['));
}
bool StorableValue(std::string_view v) {
  const bool quoted = v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0];
  return v.find('\n') == std::string_view::npos && Trim(v) == v && !quoted;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = input.ConsumeRandomLengthString(24);
  const std::string key = input.ConsumeRandomLengthString(12);
  const std::string value = input.ConsumeRandomLengthString(40);
  const std::string otherSection = input.ConsumeRandomLengthString(24);
  const std::string otherKey = input.ConsumeRandomLengthString(12);
  const std::string file = input.ConsumeRemainingBytesAsString();

  const std::optional<std::string> old = model::FindProfileValue(file, section, key);
  Check(old == ReferenceFind(file, section, key), "reader agrees with the reference");
  const std::optional<std::string> other = model::FindProfileValue(file, otherSection, otherKey);
  Check(other == ReferenceFind(file, otherSection, otherKey), "reader agrees with the reference");

  const std::string stored = model::StoreProfileValue(file, section, key, value);
  Check(stored == ReferenceStore(file, section, key, value), "writer agrees with the reference");
  std::string applied = file;
  const bool changed = model::ApplyProfileValue(applied, section, key, value);
  Check(applied == stored && changed == (stored != file), "a change in place is the same store");

  // Through the disk: one read, the values of those bytes, one replacement.
  WriteRaw(DiskFile(), file);
  const model::ProfileSnapshot snapshot = model::ReadProfileFile(DiskFile());
  Check(snapshot.read && snapshot.bytes == file, "the snapshot holds the file's bytes");
  Check(model::ProfileValue(snapshot, section, key) == (old ? ReferenceHandedBack(*old) : ""),
        "a snapshot's value is the value handed back");
  const model::ProfileEntry entries[] = {{section, key, value}, {otherSection, otherKey, value}};
  model::WriteProfileValues(DiskFile(), entries);
  Check(model::ReadProfileFile(DiskFile()).bytes ==
            model::StoreProfileValue(stored, otherSection, otherKey, value),
        "one replacement holds the values stored one by one");

  if (!StorableSection(section) || !StorableKey(key) || !StorableValue(value)) return 0;

  Check(model::FindProfileValue(stored, section, key) == value, "stored value reads back");
  const bool samePair =
      SameName(Trim(section), Trim(otherSection)) && SameName(Trim(key), Trim(otherKey));
  if (!samePair) {
    Check(model::FindProfileValue(stored, otherSection, otherKey) == other,
          "other values unchanged");
  }
  // Only the old value's bytes (with its quotes) may be gone; everything else stays.
  std::size_t prefix = 0;
  while (prefix < file.size() && prefix < stored.size() && file[prefix] == stored[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (prefix + suffix < file.size() && prefix + suffix < stored.size() &&
         file[file.size() - 1 - suffix] == stored[stored.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::size_t removed = file.size() - prefix - suffix;
  Check(removed <= (old ? old->size() + 2 : 0), "no other byte removed");
  return 0;
}
