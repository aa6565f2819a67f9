#include "model/position_file.h"

#include <vector>

#include "model/bone_catalogue.h"
#include "model/shift_jis.h"

namespace model {

SettingsPlace SettingsFolder(const Path& programFolder) {
  return platform::SettingsFolderFor(programFolder, {IniName(), kMaxProfileFileBytes});
}

Path IniPath(const Path& folder) {
  return platform::JoinPath(folder, std::string(IniName()) + ".ini");
}

IniSnapshot ReadIniFile(const Path& folder) {
  return ReadProfileFile(IniPath(folder));
}

namespace {

// Bone names are Shift_JIS in a file in the code page, the file's own Unicode in one with a
// byte-order mark.
std::optional<std::string> NameIn(std::string_view name, ProfileEncoding encoding) {
  if (encoding == ProfileEncoding::kCodePage) return ToShiftJis(name);
  return std::string(name);
}

}  // namespace

std::string ReadIni(const IniSnapshot& snapshot, std::string_view section, std::string_view key) {
  const std::optional<std::string> sectionText = NameIn(section, snapshot.encoding);
  const std::optional<std::string> keyText = NameIn(key, snapshot.encoding);
  if (!sectionText || !keyText) return {};
  return ProfileValue(snapshot, *sectionText, *keyText);
}

std::string ReadIni(const Path& folder, std::string_view section,
                    std::string_view key) {
  // Reads the file anew on each call; for several values, take one snapshot and use the other
  // overload.
  return ReadIni(ReadIniFile(folder), section, key);
}

bool WriteIni(const Path& folder, std::span<const IniValue> values) {
  std::vector<ProfileEntry> entries;
  entries.reserve(values.size());
  for (const IniValue& value : values) {
    entries.push_back({std::string(value.section), std::string(value.key), value.value});
  }
  // A name the file cannot hold is not written; the other values are.
  return WriteProfileValues(IniPath(folder), entries, NameIn);
}

bool WriteIni(const Path& folder, std::string_view section, std::string_view key,
              std::string_view value) {
  const IniValue one{section, key, std::string(value)};
  return WriteIni(folder, {&one, 1});
}

}  // namespace model
