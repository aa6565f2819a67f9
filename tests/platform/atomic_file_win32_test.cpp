// What only Windows has: the read-only attribute, hidden files, files held open.
#include <windows.h>
// <windows.h> maps this name onto its own narrow-character function.

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "model/profile_file.h"
#include "platform/atomic_file.h"
#include "platform/file_steps.h"
#include "tests/platform/many_savers.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using model::ReadProfileValue;
using model::WriteProfileValue;

// Adds nothing to the shared fixture; it only gives the Windows tests a suite name of their own.
class AtomicFileWin32Test : public test::TempFolderTest {};

// The test program started again as one of several processes that save one file at once: it
// stores its key's values 1 to rounds, each after reading the file, and ends with 0 when every
// read was whole and no other save took back what it stored. The job comes in the environment:
// "file|key|rounds|in place".
constexpr wchar_t kSaverJob[] = L"PLATFORM_TEST_SAVER";

int SaveAsOneOfMany(const std::wstring& job) {
  std::vector<std::wstring> parts;
  for (std::size_t at = 0;;) {
    const std::size_t bar = job.find(L'|', at);
    parts.push_back(job.substr(at, bar - at));
    if (bar == std::wstring::npos) break;
    at = bar + 1;
  }
  if (parts.size() != 4) return 10;
  const std::filesystem::path file(parts[0]);
  const std::string key(parts[1].begin(), parts[1].end());
  const int rounds = std::stoi(parts[2]);
  if (parts[3] == L"1") {
    // No temporary file may be made beside it: every save is rewritten in place.
    SetFileStepHook([](FileStep step) {
      return step == FileStep::kCreate ? FileFault::kDenied : FileFault::kNone;
    });
  }
  for (int n = 1; n <= rounds; ++n) {
    if (ReadProfileValue(file, "A", key) != (n == 1 ? "" : std::to_string(n - 1))) return 1;
    if (!WriteProfileValue(file, "A", key, std::to_string(n))) return 2;
  }
  return 0;
}

// Before any test: a saver started by the test below does its job and ends.
const bool kIsSaver = [] {
  wchar_t job[4096];
  const DWORD length = GetEnvironmentVariableW(kSaverJob, job, 4096);
  if (length == 0 || length >= 4096) return false;
  ExitProcess(static_cast<UINT>(SaveAsOneOfMany(job)));
}();

// The file's own access list in security descriptor language ("D:P(A;;FA;;;WD)"), or nothing.
std::optional<std::wstring> AccessListOf(const std::filesystem::path& file) {
  // The one block the call allocates. list points into it, so only the descriptor is freed.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL list = nullptr;
  if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  wchar_t* text = nullptr;
  std::optional<std::wstring> result;
  if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
    // Copies the text into the result, after which the system's buffer can be released.
    result = text;
    LocalFree(text);
  }
  LocalFree(descriptor);
  return result;
}

TEST_F(AtomicFileWin32Test, ReadOnlyAttributeKeepsTheFile) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  WriteProfileValue(file, "A", "X", "2");
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
  // Windows refuses to delete a file with the read-only attribute, so it is cleared before the
  // folder is cleaned up.
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(AtomicFileWin32Test, HiddenFileStaysHidden) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "old");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(ReplaceFileAtomically(file, "new"));
  EXPECT_EQ(ReadFile(file), "new");
  // A new file starts without the hidden attribute, so the save has to carry it over. For a
  // missing file the call returns all bits set, which would pass here; the read above rules that
  // out.
  EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(AtomicFileWin32Test, FileHeldOpenWithoutSharingKeepsTheOldContents) {
  // Another program holding the file without FILE_SHARE_DELETE makes the final move fail,
  // after the temporary file was written.
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  // Reading and writing stay shared, so the save can still look at the file and only the move over
  // it is refused.
  const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const bool replaced = ReplaceFileAtomically(file, "[A]\r\nX=2\r\n");
  // Closed before the expectations, so that the handle cannot get in the way of reading the file
  // or of removing it later.
  CloseHandle(held);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
}

TEST_F(AtomicFileWin32Test, SymbolicLinkIsFollowedAndKept) {
  const std::filesystem::path real = folder() / "real.ini";
  const std::filesystem::path link = folder() / "link.ini";
  WriteFile(real, "[A]\r\nX=1\r\n");
  // Without developer mode or the privilege there are no links; Wine 8 reports success
  // and makes none.
  if (!CreateSymbolicLinkW(link.c_str(), L"real.ini",
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no symbolic links here";
  }
  WriteProfileValue(link, "A", "X", "2");
  // GetFileAttributesW describes the link itself and not its target, so this bit would be gone if
  // a plain file had taken the link's place.
  EXPECT_NE(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_EQ(ReadFile(real), "[A]\r\nX=2\r\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link.ini", "real.ini"}));
}

TEST_F(AtomicFileWin32Test, AnAccessListSetOnTheFileIsTheTemporaryFilesBeforeItsFirstByte) {
  const std::filesystem::path file = folder() / "pose.ini";
  WriteFile(file, "old");
  // Protected: the file's own list, not its folder's. Full access for the system and the
  // administrators, reading for everyone else.
  PSECURITY_DESCRIPTOR wanted = nullptr;
  // OW stands for the owner of the file. Its full access lets the test replace and delete the file
  // without administrator rights.
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)(A;;FR;;;WD)", SDDL_REVISION_1, &wanted, nullptr));
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL list = nullptr;
  // list points into wanted, which therefore may be freed only after the list has been set on the
  // file.
  ASSERT_TRUE(GetSecurityDescriptorDacl(wanted, &present, &list, &defaulted));
  // The protected flag cuts off inheritance; without it the folder's entries would be merged into
  // the list.
  const DWORD set = SetNamedSecurityInfoW(
      const_cast<wchar_t*>(file.c_str()), SE_FILE_OBJECT,
      DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, list,
      nullptr);
  LocalFree(wanted);
  // Read back from the file instead of reusing the string above, since the system may write the
  // same list differently.
  const std::optional<std::wstring> before = AccessListOf(file);
  // rfind with position 0 tests for a prefix. A list that is not protected after the call means
  // the file system did not keep it, and there is nothing to compare.
  if (set != ERROR_SUCCESS || !before || before->rfind(L"D:P", 0) != 0) {
    GTEST_SKIP() << "no access lists of its own on this file system";
  }

  std::optional<std::wstring> atFirstWrite;
  // At the first write the hook reads the list of the entry that is not pose.ini, which is the
  // temporary file. Once a value is stored, later writes leave it alone.
  const FileStepHook previous = SetFileStepHook([&](FileStep step) {
    if (step == FileStep::kWrite && !atFirstWrite) {
      for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        if (entry.path().filename() != "pose.ini") atFirstWrite = AccessListOf(entry.path());
      }
    }
    return FileFault::kNone;
  });
  const bool replaced = ReplaceFileAtomically(file, "new");
  // The hook refers to atFirstWrite by reference and must not outlive this test.
  SetFileStepHook(previous);

  EXPECT_TRUE(replaced);
  // before is known to hold a value, so this also fails if the hook never saw a temporary file.
  EXPECT_EQ(atFirstWrite, before);
  EXPECT_EQ(AccessListOf(file), before);
  EXPECT_EQ(ReadFile(file), "new");
}

TEST_F(AtomicFileWin32Test, SavesOfOneFileByManyProcessesAtOnceTakeTurns) {
  constexpr int kSavers = 4;
  constexpr int kRounds = 15;
  const std::filesystem::path file = folder() / "pose.ini";
  wchar_t program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "rewritten in place" : "replaced through temporary files");
    // Large enough that every save takes a while, and they overlap.
    WriteFile(file, test::ManySaversStart());
    std::vector<HANDLE> savers;
    for (int saver = 0; saver < kSavers; ++saver) {
      const std::wstring job = file.wstring() + L"|K" + std::to_wstring(saver) + L"|" +
                               std::to_wstring(kRounds) + (inPlace ? L"|1" : L"|0");
      ASSERT_TRUE(SetEnvironmentVariableW(kSaverJob, job.c_str()));
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION started{};
      std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
      const BOOL made = CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                       nullptr, nullptr, &startup, &started);
      SetEnvironmentVariableW(kSaverJob, nullptr);
      ASSERT_TRUE(made);
      CloseHandle(started.hThread);
      savers.push_back(started.hProcess);
    }
    for (const HANDLE saver : savers) {
      EXPECT_EQ(WaitForSingleObject(saver, 120'000), WAIT_OBJECT_0);
      DWORD code = 99;
      GetExitCodeProcess(saver, &code);
      EXPECT_EQ(code, 0u);
      CloseHandle(saver);
    }
    // Every save is in the file, which holds nothing else.
    const std::string bytes = ReadFile(file);
    EXPECT_EQ(test::SortedLinesOf(bytes), test::ManySaversEnd(kSavers, kRounds));
    EXPECT_EQ(bytes.size(), test::ManySaversStart().size() + kSavers * 7);
    EXPECT_EQ(Entries(), std::vector<std::string>{"pose.ini"});
  }
}

}  // namespace
}  // namespace platform
