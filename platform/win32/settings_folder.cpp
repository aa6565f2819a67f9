// On Windows the settings file lives beside the program while its folder can be written (an
// unpacked archive, a per-user installation), and in the user's application-data folder where
// it cannot (Program Files, a read-only share).
#include "platform/settings_folder.h"

#include <windows.h>
// After <windows.h>, which it builds on.
#include <shlobj.h>

#include <atomic>
#include <string>

#include "platform/process.h"
#include "platform/temporary_name.h"
#include "platform/win32/faults.h"
#include "platform/win32/unique_file.h"

namespace platform {

using win32::Injected;
using win32::UniqueFile;

namespace {

// Whether a file can be made in the folder: access lists, read-only media and shares all say
// no the same way, and only trying tells. The probe goes when its handle closes, also when the
// process is killed.
bool CanCreateFilesIn(const Path& folder) {
  if (Injected(FileStep::kProbe)) return false;
  static std::atomic<unsigned> counter{0};
  const Path probe = JoinPath(folder, "") +  // the folder and its separator
                     TemporaryFileName(L"settings-probe", CurrentProcessId(), counter++);
  const UniqueFile file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.valid();
}

bool IsAbsolute(const Path& path) {
  return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
         path.rfind(L"\\\\", 0) == 0;
}

// %APPDATA%, as the user's environment names it, else as the system records it.
std::optional<Path> ApplicationData() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH);
  if (length > 0 && length < MAX_PATH && IsAbsolute(folder)) return Path(folder);
  folder[0] = L'\0';
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_DONT_VERIFY, nullptr,
                              SHGFP_TYPE_CURRENT, folder)) ||
      !IsAbsolute(folder)) {
    return std::nullopt;
  }
  return Path(folder);
}

}  // namespace

SettingsPlace SettingsFolderFor(const Path& programFolder, const SettingsNames& names) {
  SettingsPlaceInput input;
  input.programFolder = programFolder;
  input.programFolderWritable = CanCreateFilesIn(programFolder);
  // Asked for only where it is used: the folder itself is made by the seeding.
  if (!input.programFolderWritable) {
    if (const std::optional<Path> data = ApplicationData()) {
      input.userFolder = JoinPath(*data, names.baseName);
    }
  }
  return SettingsPlaceFor(input, names);
}

}  // namespace platform
