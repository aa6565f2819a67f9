// On Windows the settings file lives beside the program, whatever its folder.
#include "platform/settings_folder.h"

namespace platform {

SettingsPlace SettingsFolderFor(const Path& programFolder, std::string_view) {
  return {programFolder, true};
}

}  // namespace platform
