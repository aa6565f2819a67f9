#pragma once
// Where the settings file lives. Beside the program when its folder is writable (a
// build folder, an unpacked archive), as on Windows. An installed program (/usr, /usr/local)
// cannot write there, so every save would be lost: its settings file then lives in the user's
// configuration folder, seeded once from the pose shipped with the program. That holds also
// for a user who can write the installed program's folder (root): a file there would belong
// to no package and outlive the program's removal. Where the configuration folder cannot be
// used either, the shipped pose itself is read, and nothing is saved.

#include <cstdint>
#include <filesystem>

#include "platform/path.h"
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A settings file is a few hundred bytes; anything beyond this is not one of ours and is
// neither read nor rewritten.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = std::uintmax_t{256} << 20;

// Where the settings file is read from, and whether saves go there.
struct SettingsPlace {
  Path folder;
  bool saves = true;  // false: the shipped pose itself, read only
};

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
// Only a regular file is copied, as the settings file itself is read. Where the copy cannot
// be made (a folder that cannot be created or written), the shipped pose itself is the place,
// read only, so that the skeleton still stands assembled and no save loses its offsets.
SettingsPlace SeedSettingsFile(const std::filesystem::path& settingsFolder,
                               const std::filesystem::path& programFolder,
                               std::string_view iniName);

// The lower-cased base name, the configuration folder's name ("ossio").
std::string FolderName(std::string_view iniName);

// The complete rule for this process: the program's folder as given, its writability and the
// environment; seeds the file when the configuration folder is chosen, and reads the shipped
// pose only when there is no configuration folder to use. On Windows the settings file always
// lives beside the program.
SettingsPlace SettingsFolderFor(const Path& programFolder, std::string_view iniName);

}  // namespace platform
