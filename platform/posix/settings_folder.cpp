#include "platform/settings_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/read_file.h"

namespace platform {

namespace fs = std::filesystem;

std::string FolderName(std::string_view iniName) {
  std::string name(iniName);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

fs::path ChooseSettingsFolder(const SettingsPlaceInput& input) {
  if (input.programFolderWritable) return input.programFolder;
  // XDG base directories ignore a relative $XDG_CONFIG_HOME.
  fs::path config;
  if (input.xdgConfigHome && input.xdgConfigHome->is_absolute()) {
    config = *input.xdgConfigHome;
  } else if (input.home && input.home->is_absolute()) {
    config = *input.home / ".config";
  } else {
    // Nowhere else to go: saves will fail unnoticed, as they do beside a read-only program.
    return input.programFolder;
  }
  return config / FolderName(input.iniName);
}

fs::path ShippedPoseBesideProgram(const fs::path& programFolder, std::string_view iniName) {
  return programFolder / (std::string(iniName) + ".ini");
}

fs::path ShippedPoseInstalled(const fs::path& programFolder, std::string_view iniName) {
  return programFolder.parent_path() / "share" / FolderName(iniName) /
         (std::string(iniName) + ".ini");
}

void SeedSettingsFile(const fs::path& settingsFolder, const fs::path& programFolder,
                      std::string_view iniName) {
  std::error_code error;
  const fs::path target = settingsFolder / (std::string(iniName) + ".ini");
  if (fs::exists(target, error) || error) return;  // never overwrite a saved pose
  fs::create_directories(settingsFolder, error);
  for (const fs::path& source : {ShippedPoseBesideProgram(programFolder, iniName),
                                 ShippedPoseInstalled(programFolder, iniName)}) {
    const FileContents contents = ReadRegularFile(source, kMaxSettingsFileBytes);
    if (contents.state != FileState::kRead) continue;
    ReplaceFileAtomically(target, contents.bytes);  // a failed copy is ignored, see above
    return;
  }
}

namespace {

std::optional<fs::path> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

}  // namespace

fs::path SettingsFolderFor(const fs::path& programFolder, std::string_view iniName) {
  SettingsPlaceInput input;
  input.programFolder = programFolder;
  input.programFolderWritable = ::access(input.programFolder.c_str(), W_OK) == 0;
  input.iniName = iniName;
  input.xdgConfigHome = Environment("XDG_CONFIG_HOME");
  input.home = Environment("HOME");
  fs::path folder = ChooseSettingsFolder(input);
  if (folder != input.programFolder) SeedSettingsFile(folder, input.programFolder, iniName);
  return folder;
}

}  // namespace platform
