// On POSIX systems the user's settings folder is the configuration folder of the XDG base
// directory rules, and an installed program keeps its shipped pose in <prefix>/share/<name>/.
#include "platform/settings_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/folders.h"
#include "platform/posix/config_folder.h"

namespace platform {

namespace {

std::string LowerCase(std::string_view text) {
  std::string name(text);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

std::optional<Path> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return Path(value);
}

bool IsAbsolute(const std::optional<Path>& path) { return path && path->front() == '/'; }

}  // namespace

namespace posix {

std::optional<Path> ConfigurationFolder(const std::optional<Path>& xdgConfigHome,
                                        const std::optional<Path>& home,
                                        const std::optional<Path>& recordedHome) {
  // The base directory rules ignore a relative $XDG_CONFIG_HOME; a relative home is no home.
  if (IsAbsolute(xdgConfigHome)) return xdgConfigHome;
  for (const std::optional<Path>* folder : {&home, &recordedHome}) {
    if (IsAbsolute(*folder)) return JoinPath(**folder, ".config");
  }
  return std::nullopt;
}

std::optional<Path> RecordedHome() {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096, '\0');
  for (;;) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    const int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
      return std::nullopt;
    }
    return Path(found->pw_dir);
  }
}

SettingsPlaceInput SettingsPlaceInputFor(const Path& programFolder, const SettingsNames& names,
                                         const std::optional<Path>& configurationFolder) {
  SettingsPlaceInput input;
  input.programFolder = programFolder;
  // With the ids the saves will be made with, as every other check of this layer.
  input.programFolderWritable = faccessat(AT_FDCWD, programFolder.c_str(), W_OK, AT_EACCESS) == 0;
  const std::string folderName = LowerCase(names.baseName);
  const Path installed =
      JoinPath(JoinPath(JoinPath(FolderOf(programFolder), "share"), folderName),
               std::string(names.baseName) + ".ini");
  if (Exists(installed)) input.installedPose = installed;
  if (configurationFolder) input.userFolder = JoinPath(*configurationFolder, folderName);
  return input;
}

}  // namespace posix

SettingsPlace SettingsFolderFor(const Path& programFolder, const SettingsNames& names) {
  const std::optional<Path> configuration = posix::ConfigurationFolder(
      Environment("XDG_CONFIG_HOME"), Environment("HOME"), posix::RecordedHome());
  return SettingsPlaceFor(posix::SettingsPlaceInputFor(programFolder, names, configuration), names);
}

}  // namespace platform
