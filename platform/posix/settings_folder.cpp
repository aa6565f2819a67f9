#include "platform/settings_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/read_file.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct ShippedPose {
  fs::path folder;
  std::string bytes;
};

// The first shipped pose that reads as a settings file does.
std::optional<ShippedPose> ReadShippedPose(const fs::path& programFolder,
                                           std::string_view iniName) {
  for (const fs::path& source : {ShippedPoseBesideProgram(programFolder, iniName),
                                 ShippedPoseInstalled(programFolder, iniName)}) {
    FileContents contents = ReadRegularFile(source, kMaxSettingsFileBytes);
    if (contents.state == FileState::kRead) {
      return ShippedPose{source.parent_path(), std::move(contents.bytes)};
    }
  }
  return std::nullopt;
}

std::optional<fs::path> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

}  // namespace

std::string FolderName(std::string_view iniName) {
  std::string name(iniName);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

fs::path ChooseSettingsFolder(const SettingsPlaceInput& input) {
  if (input.programFolderWritable && !input.installed) return input.programFolder;
  // XDG base directories ignore a relative $XDG_CONFIG_HOME.
  fs::path config;
  if (input.xdgConfigHome && input.xdgConfigHome->is_absolute()) {
    config = *input.xdgConfigHome;
  } else if (input.home && input.home->is_absolute()) {
    config = *input.home / ".config";
  } else {
    // Nowhere else to go: the shipped pose beside the program, if any, read only.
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

SettingsPlace SeedSettingsFile(const fs::path& settingsFolder, const fs::path& programFolder,
                               std::string_view iniName) {
  std::error_code error;
  const fs::path target = settingsFolder / (std::string(iniName) + ".ini");
  // Never overwrite a saved pose, nor whatever else the user put in its place.
  if (fs::exists(target, error)) return {settingsFolder, true};
  if (!error) fs::create_directories(settingsFolder, error);
  std::optional<ShippedPose> shipped = ReadShippedPose(programFolder, iniName);
  if (!shipped) return {settingsFolder, true};  // nothing to keep: saves start the file
  if (!error && ReplaceFileAtomically(target, shipped->bytes)) return {settingsFolder, true};
  return {std::move(shipped->folder), false};
}

SettingsPlace SettingsFolderFor(const Path& programFolderText, std::string_view iniName) {
  const fs::path programFolder(programFolderText);
  SettingsPlaceInput input;
  input.programFolder = programFolder;
  // With the ids the saves will be made with, as every other check of this layer.
  input.programFolderWritable =
      faccessat(AT_FDCWD, input.programFolder.c_str(), W_OK, AT_EACCESS) == 0;
  if (input.programFolderWritable) {  // otherwise the configuration folder is chosen anyway
    std::error_code error;
    input.installed = fs::exists(ShippedPoseInstalled(programFolder, iniName), error);
  }
  input.iniName = iniName;
  input.xdgConfigHome = Environment("XDG_CONFIG_HOME");
  input.home = Environment("HOME");
  const fs::path folder = ChooseSettingsFolder(input);
  if (folder != input.programFolder) return SeedSettingsFile(folder, programFolder, iniName);
  if (input.programFolderWritable) return {folder, true};
  // No configuration folder at all: what was shipped is read, and kept as it is.
  if (std::optional<ShippedPose> shipped = ReadShippedPose(programFolder, iniName)) {
    return {std::move(shipped->folder), false};
  }
  return {folder, true};
}

}  // namespace platform
