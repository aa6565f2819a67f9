// What only Windows puts behind a name: pipes and devices. Each reads as no file at once; a
// hang here ends in the test's time limit.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/read_file.h"
#include "tests/support/file_steps.h"

namespace platform {
namespace {

// A settings file's limit; what these tests hand over is refused for what it is, not its size.
constexpr std::uintmax_t kLimit = std::uintmax_t{256} << 20;

TEST(ReadFileWin32, APipeWhoseServerNeverWritesIsUnusableAndNeverRead) {
  const std::wstring name =
      L"\\\\.\\pipe\\ossio-read-test-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  test::FileSteps steps;
  EXPECT_EQ(ReadRegularFile(name, kLimit).state, FileState::kUnusable);
  EXPECT_EQ(steps.Count(FileStep::kRead), 0);
  CloseHandle(server);
}

TEST(ReadFileWin32, ADeviceIsUnusableAndNeverRead) {
  test::FileSteps steps;
  for (const wchar_t* device : {L"NUL", L"\\\\.\\NUL"}) {
    EXPECT_EQ(ReadRegularFile(device, kLimit).state, FileState::kUnusable) << device;
  }
  EXPECT_EQ(steps.Count(FileStep::kRead), 0);
}

// Pipes, devices and link loops of the system below Wine, which a Windows program cannot make:
// host_special_files.sh makes them and names their folder in OSSIO_HOST_SPECIAL_FILES.
TEST(ReadFileWin32, WhatTheHostPutsInAFilesPlaceUnderWineIsUnusableAndNeverRead) {
  const wchar_t* folder = _wgetenv(L"OSSIO_HOST_SPECIAL_FILES");
  if (folder == nullptr) GTEST_SKIP() << "run by host_special_files.sh under Wine";
  const std::filesystem::path root(folder);
  EXPECT_EQ(ReadRegularFile(root / "regular.ini", 64).bytes, "[A]\r\nX=1\r\n");
  int specials = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    if (entry.path().filename() == "regular.ini") continue;
    test::FileSteps steps;
    EXPECT_EQ(ReadRegularFile(entry.path(), kLimit).state, FileState::kUnusable)
        << entry.path().filename();
    EXPECT_EQ(steps.Count(FileStep::kRead), 0) << entry.path().filename();
    ++specials;
  }
  EXPECT_GE(specials, 6);
}

}  // namespace
}  // namespace platform
