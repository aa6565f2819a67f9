/*
 * Reads and writes the character's settings file, named IniName() plus ".ini" in the given folder.
 * Section and key names are turned into Shift-JIS before they reach the profile functions, while
 * values pass through unconverted. The single-value calls are built on the snapshot read and the
 * batch write.
 */
#include "model/position_file.h"

#include <vector>

#include "model/bone_catalogue.h"
#include "model/shift_jis.h"
#include "platform/settings_folder.h"

namespace model {

SettingsPlace SettingsFolder(const Path& programFolder) {
  platform::SettingsPlace place = platform::SettingsFolderFor(programFolder, IniName());
  return {std::move(place.folder), place.saves};
}

Path IniPath(const Path& folder) {
  return platform::JoinPath(folder, std::string(IniName()) + ".ini");
}

IniSnapshot ReadIniFile(const Path& folder) {
  return ReadProfileFile(IniPath(folder));
}

std::string ReadIni(const IniSnapshot& snapshot, std::string_view section, std::string_view key) {
  const std::optional<std::string> sectionBytes = ToShiftJis(section);
  const std::optional<std::string> keyBytes = ToShiftJis(key);
  // A name that Shift-JIS cannot hold reads as an empty string, without a look in the snapshot.
  if (!sectionBytes || !keyBytes) return {};
  return ProfileValue(snapshot, *sectionBytes, *keyBytes);
}

std::string ReadIni(const Path& folder, std::string_view section,
                    std::string_view key) {
  // Reads the file anew on each call; for several values, take one snapshot and use the other
  // overload.
  return ReadIni(ReadIniFile(folder), section, key);
}

void WriteIni(const Path& folder, std::span<const IniValue> values) {
  std::vector<ProfileEntry> entries;
  entries.reserve(values.size());
  for (const IniValue& value : values) {
    std::optional<std::string> sectionBytes = ToShiftJis(value.section);
    std::optional<std::string> keyBytes = ToShiftJis(value.key);
    // A name the file cannot hold is not written; the other values are.
    if (!sectionBytes || !keyBytes) continue;
    entries.push_back({std::move(*sectionBytes), std::move(*keyBytes), value.value});
  }
  WriteProfileValues(IniPath(folder), entries);
}

void WriteIni(const Path& folder, std::string_view section, std::string_view key,
              std::string_view value) {
  const IniValue one{section, key, std::string(value)};
  // The one-element span points at the local entry, which outlives the call.
  WriteIni(folder, {&one, 1});
}

}  // namespace model
