#pragma once
// Where the settings file lives. Beside the program when its folder can be written and the
// program is not installed (a build folder, an unpacked archive). Otherwise in the user's own
// settings folder (the configuration folder on POSIX, the application-data folder on Windows),
// seeded once from the pose shipped with the program. An installed program never writes beside
// itself, even for a user who may (root): a file there would belong to no package and outlive
// the program's removal. Where the user's folder cannot be used either, the shipped pose is
// read and nothing can be saved; the place then tells where saving was tried.
//
// The names come from above: this layer knows the rule and each system's conventions, not the
// program.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/path.h"

namespace platform {

struct SettingsNames {
  // The file is baseName + ".ini"; the user's settings folder is named after it (lower-cased
  // on POSIX, as packages name their folders).
  std::string_view baseName;
  // The largest file read as a settings file (the shipped pose too).
  std::uintmax_t maxBytes = 0;
};

// Where the settings file is read from, and whether saves go there.
struct SettingsPlace {
  Path folder;
  bool saves = true;  // false: no place to save; the file read is the shipped pose, if any
  // Where saving was tried before giving up (the files' names), for telling the user.
  std::vector<Path> tried;
};

// What the choice depends on, as each system finds it out.
struct SettingsPlaceInput {
  Path programFolder;
  bool programFolderWritable = true;
  // The shipped pose of an installed program, where the installation put it (POSIX:
  // <prefix>/share/<name>/ beside <prefix>/bin); nothing for a program that is not installed.
  std::optional<Path> installedPose;
  std::optional<Path> userFolder;  // this program's folder among the user's settings, if any
};

// The folder saves go to: beside the program or the user's folder; nothing when neither may be
// used. Does not touch the file system.
std::optional<Path> ChooseSettingsFolder(const SettingsPlaceInput& input);

// The file the shipped pose is read from: the installed copy for an installed program, never a
// file someone left beside it; the one beside the program otherwise.
Path ShippedPoseFile(const SettingsPlaceInput& input, const SettingsNames& names);

// Creates the folder and copies the shipped pose into it when no settings file is there yet.
// Only a regular file is copied, as the settings file itself is read. Where the copy cannot be
// made (a folder that cannot be created or written), the shipped pose itself is the place, read
// only, so that the skeleton still stands assembled.
SettingsPlace SeedSettingsFile(const Path& settingsFolder, const Path& shippedPose,
                               const SettingsNames& names);

// The place for what was found out: the chosen folder, seeded when it is the user's.
SettingsPlace SettingsPlaceFor(const SettingsPlaceInput& input, const SettingsNames& names);

// The complete rule for this process: finds out whether the program's folder can be written,
// whether the program is installed and where the user's settings are, then SettingsPlaceFor.
// Implemented per system.
SettingsPlace SettingsFolderFor(const Path& programFolder, const SettingsNames& names);

}  // namespace platform
