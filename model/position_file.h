#pragma once
// The settings file beside the program: the skull's position and every other bone's offset.

#include <filesystem>
#include <string>
#include <string_view>

namespace model {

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
