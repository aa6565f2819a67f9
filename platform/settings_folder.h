#pragma once
// Where the settings file lives. Beside the program when its folder is writable (a
// build folder, an unpacked archive), as on Windows. An installed program (/usr, /usr/local)
// cannot write there, so every save would be lost: its settings file then lives in the user's
// configuration folder, seeded once from the pose shipped with the program. That holds also
// for a user who can write the installed program's folder (root): a file there would belong
// to no package and outlive the program's removal.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct SettingsPlaceInput {
  std::filesystem::path programFolder;
  bool programFolderWritable = true;
  bool installed = false;  // the shipped pose lies in <prefix>/share/<name>/ beside <prefix>/bin
  std::string_view iniName;  // "OSSIO" or "OSSIA"
  std::optional<std::filesystem::path> xdgConfigHome;  // $XDG_CONFIG_HOME, if set
  std::optional<std::filesystem::path> home;           // $HOME, if set
};

// The folder of the settings file. Does not touch the file system.
std::filesystem::path ChooseSettingsFolder(const SettingsPlaceInput& input);

// The shipped pose files to seed from, first found wins: beside the program, then the
// installed layout <prefix>/share/<name>/<IniName>.ini next to <prefix>/bin.
std::filesystem::path ShippedPoseBesideProgram(const std::filesystem::path& programFolder,
                                               std::string_view iniName);
std::filesystem::path ShippedPoseInstalled(const std::filesystem::path& programFolder,
                                           std::string_view iniName);

// Creates the folder and copies the shipped pose into it when no settings file is there yet.
// Failures are ignored: the program then starts with every bone at the corner, as it does
// without a settings file.
void SeedSettingsFile(const std::filesystem::path& settingsFolder,
                      const std::filesystem::path& programFolder, std::string_view iniName);

// The lower-cased base name, the configuration folder's name ("ossio").
std::string FolderName(std::string_view iniName);

// The complete rule for this process: the program's folder as given, its writability and the
// environment; seeds the file when the configuration folder is chosen. On Windows the settings
// file always lives beside the program.
std::filesystem::path SettingsFolderFor(const std::filesystem::path& programFolder,
                                        std::string_view iniName);

}  // namespace platform
