#include "platform/settings_folder.h"

#include <string>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/read_file.h"

namespace platform {

namespace {

std::string FileName(const SettingsNames& names) { return std::string(names.baseName) + ".ini"; }

}  // namespace

std::optional<Path> ChooseSettingsFolder(const SettingsPlaceInput& input) {
  if (input.programFolderWritable && !input.installedPose) return input.programFolder;
  return input.userFolder;
}

Path ShippedPoseFile(const SettingsPlaceInput& input, const SettingsNames& names) {
  if (input.installedPose) return *input.installedPose;
  return JoinPath(input.programFolder, FileName(names));
}

SettingsPlace SeedSettingsFile(const Path& settingsFolder, const Path& shippedPose,
                               const SettingsNames& names) {
  const Path target = JoinPath(settingsFolder, FileName(names));
  // Never overwrite a saved pose, nor whatever else the user put in its place.
  if (Exists(target)) return {settingsFolder, true, {}};
  const bool made = MakeFolders(settingsFolder);
  const FileContents shipped = ReadRegularFile(shippedPose, names.maxBytes);
  if (shipped.state != FileState::kRead) {
    // Nothing to keep: saves start the file, if the folder is there to take it.
    if (made) return {settingsFolder, true, {}};
    return {settingsFolder, false, {target}};
  }
  if (made && ReplaceFileAtomically(target, shipped.bytes)) return {settingsFolder, true, {}};
  return {FolderOf(shippedPose), false, {target}};
}

SettingsPlace SettingsPlaceFor(const SettingsPlaceInput& input, const SettingsNames& names) {
  const std::optional<Path> folder = ChooseSettingsFolder(input);
  if (folder == input.programFolder) return {input.programFolder, true, {}};
  const Path shipped = ShippedPoseFile(input, names);
  SettingsPlace place = folder ? SeedSettingsFile(*folder, shipped, names)
                               // No folder of the user's at all: the shipped pose, kept as it is.
                               : SettingsPlace{FolderOf(shipped), false, {}};
  // A program that is not installed tried its own folder first.
  if (!place.saves && !input.installedPose) {
    place.tried.insert(place.tried.begin(), JoinPath(input.programFolder, FileName(names)));
  }
  return place;
}

}  // namespace platform
