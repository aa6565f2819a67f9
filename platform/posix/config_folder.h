#pragma once
// What the settings place is made of on POSIX systems, for SettingsFolderFor and its tests.

#include <optional>

#include "platform/path.h"
#include "platform/settings_folder.h"

namespace platform::posix {

// The user's configuration folder by the XDG base directory rules: $XDG_CONFIG_HOME when it is
// absolute, else $HOME/.config; without a usable $HOME (a service, a cron job, `env -i`), the
// home directory the user database records for the user + /.config. Nothing when none of them
// is an absolute path.
std::optional<Path> ConfigurationFolder(const std::optional<Path>& xdgConfigHome,
                                        const std::optional<Path>& home,
                                        const std::optional<Path>& recordedHome);

// The home directory the user database records for the effective user, if any.
std::optional<Path> RecordedHome();

// What the choice depends on for a program in programFolder, with the user's configuration
// folder as given: whether the folder may be written, the installed layout's pose
// (<prefix>/share/<lower-cased base name>/ beside <prefix>/bin) if it is there, and the user's
// folder for this program (<configuration folder>/<lower-cased base name>).
SettingsPlaceInput SettingsPlaceInputFor(const Path& programFolder, const SettingsNames& names,
                                         const std::optional<Path>& configurationFolder);

}  // namespace platform::posix
