#include "model/position_file.h"

#include "model/bone_catalogue.h"
#include "model/profile_file.h"
#include "model/shift_jis.h"
#include "platform/settings_folder.h"

namespace model {

std::filesystem::path SettingsFolder(const std::filesystem::path& programFolder) {
  return platform::SettingsFolderFor(programFolder, IniName());
}

std::filesystem::path IniPath(const std::filesystem::path& folder) {
  using Path = std::filesystem::path;
  Path::string_type text = folder.native();
  // A drive's root ("C:\", "/") already ends with a separator; '/' also separates on Windows.
  const bool endsWithSeparator =
      !text.empty() && (text.back() == Path::preferred_separator || text.back() == '/');
  if (!endsWithSeparator) text += Path::preferred_separator;
  text += Path(std::string(IniName()) + ".ini").native();
  return text;
}

std::string ReadIni(const std::filesystem::path& folder, std::string_view section,
                    std::string_view key) {
  const std::optional<std::string> sectionBytes = ToShiftJis(section);
  const std::optional<std::string> keyBytes = ToShiftJis(key);
  if (!sectionBytes || !keyBytes) return {};
  return ReadProfileValue(IniPath(folder), *sectionBytes, *keyBytes);
}

void WriteIni(const std::filesystem::path& folder, std::string_view section, std::string_view key,
              std::string_view value) {
  const std::optional<std::string> sectionBytes = ToShiftJis(section);
  const std::optional<std::string> keyBytes = ToShiftJis(key);
  if (!sectionBytes || !keyBytes) return;
  WriteProfileValue(IniPath(folder), *sectionBytes, *keyBytes, value);
}

}  // namespace model
