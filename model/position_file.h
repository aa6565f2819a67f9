#pragma once
// The settings file beside the program: the skull's position and every other bone's offset.

#include <span>
#include <string>
#include <string_view>

#include "model/profile_file.h"
#include "platform/path.h"
#include "platform/settings_folder.h"

namespace model {

// A file's or folder's name in the system's own text.
using Path = platform::Path;
// The name as UTF-8 text, for messages.
using platform::PathText;

// Where the settings file is read from, whether the commands may save into it, and where saving
// was tried when they may not.
using platform::SettingsPlace;

// The settings place for a program in programFolder: beside it, or where the platform keeps a
// user's settings when that folder cannot be written or the program is installed (seeded from
// the shipped pose), or the shipped pose itself when neither can be used.
SettingsPlace SettingsFolder(const Path& programFolder);

// folder + one separator unless it already ends with one + IniName + ".ini".
Path IniPath(const Path& folder);

// The settings file as read once: start-up takes one and every value it reads comes from it.
using IniSnapshot = ProfileSnapshot;

// One read of the settings file in folder.
IniSnapshot ReadIniFile(const Path& folder);

// The stored value of key in the section named by a bone name (UTF-8), trimmed; empty when
// missing. The first form reads the file, the second the snapshot.
std::string ReadIni(const Path& folder, std::string_view section,
                    std::string_view key);
std::string ReadIni(const IniSnapshot& snapshot, std::string_view section, std::string_view key);

// One value for the settings file: a bone name (UTF-8), a key and the value's text.
struct IniValue {
  std::string_view section;
  std::string_view key;
  std::string value;
};

// Stores the values, in their order, in one replacement of the file: afterwards it holds
// what as many separate writes give, and killed at any moment it holds all of them or none.
// False when they could not be stored (the file as it was); the commands tell the user.
bool WriteIni(const Path& folder, std::span<const IniValue> values);

// Stores value under key in the section.
bool WriteIni(const Path& folder, std::string_view section, std::string_view key,
              std::string_view value);

}  // namespace model
