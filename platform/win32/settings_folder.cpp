// On Windows the settings file lives beside the program, whatever its folder.
#include "platform/settings_folder.h"

namespace platform {

std::filesystem::path SettingsFolderFor(const std::filesystem::path& programFolder,
                                        std::string_view) {
  return programFolder;
}

}  // namespace platform
