#pragma once
// The settings file beside the program: the skull's position and every other bone's offset.

#include <filesystem>
#include <string>
#include <string_view>

namespace model {

// The folder of the settings file for a program in programFolder: beside it, or where the
// platform keeps a user's settings when that folder cannot be written (seeded from the
// shipped pose).
std::filesystem::path SettingsFolder(const std::filesystem::path& programFolder);

// folder + one separator unless it already ends with one + IniName + ".ini".
std::filesystem::path IniPath(const std::filesystem::path& folder);

// The stored value of key in the section named by a bone name (UTF-8), trimmed; empty when
// missing.
std::string ReadIni(const std::filesystem::path& folder, std::string_view section,
                    std::string_view key);

// Stores value under key in the section; failures go unnoticed.
void WriteIni(const std::filesystem::path& folder, std::string_view section, std::string_view key,
              std::string_view value);

}  // namespace model
