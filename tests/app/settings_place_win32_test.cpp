// Where the Windows program keeps its pose: beside itself where its folder takes new files, in
// %APPDATA%\<name>\ where it does not (Program Files, a read-only share), and where neither can
// be written, a message at each save that says so and where it was tried.
#include <gtest/gtest.h>

#include <optional>

#include "platform/file_steps.h"
#include "tests/app/program_fixture.h"
// After the program's headers: its macros would rename what they declare.
#include <windows.h>

namespace {

namespace fs = std::filesystem;

using testing_support::PoseFile;
using testing_support::ProgramTest;

class SettingsPlaceWin32Test : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    wchar_t old[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", old, MAX_PATH);
    if (length > 0 && length < MAX_PATH) savedAppData_ = old;
    fs::create_directory(folder_ / "AppData");
    UseAppData(folder_ / "AppData");
    // The shipped pose beside the program, as the archive brings it.
    WriteSettings(kShipped);
  }
  void TearDown() override {
    platform::SetFileStepHook(nullptr);
    SetEnvironmentVariableW(L"APPDATA", savedAppData_ ? savedAppData_->c_str() : nullptr);
    ProgramTest::TearDown();
  }

  static void UseAppData(const fs::path& folder) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", folder.c_str()));
  }
  // The program's folder takes no new file, as a normal user's Program Files.
  static void ProgramFolderReadOnly() {
    platform::SetFileStepHook([](platform::FileStep step) {
      return step == platform::FileStep::kProbe ? platform::FileFault::kDenied
                                                : platform::FileFault::kNone;
    });
  }
  fs::path InAppData() const {
    return folder_ / "AppData" / model::IniName() / SettingsPath().filename();
  }

  const std::string kShipped = PoseFile({{"頭蓋骨", "1500", "900"}, {"背骨", "-450", "600"}});
  std::optional<std::wstring> savedAppData_;
};

TEST_F(SettingsPlaceWin32Test, AWritableProgramFolderKeepsThePoseBesideTheProgram) {
  ASSERT_FALSE(Start());
  EXPECT_EQ(fake.Window(5).left, 1050);
  DragSkullBy(150, 0);
  EXPECT_TRUE(Choose(3, "終了"));
  EXPECT_EQ(Settings(), PoseFile({{"頭蓋骨", "1650", "900"}, {"背骨", "-450", "600"}}));
  EXPECT_TRUE(fs::is_empty(folder_ / "AppData"));
  EXPECT_TRUE(fake.messages.empty());
}

TEST_F(SettingsPlaceWin32Test, AReadOnlyProgramFolderKeepsThePoseInAppDataSeededOnce) {
  ProgramFolderReadOnly();
  ASSERT_FALSE(Start());
  EXPECT_EQ(testing_support::ReadBytes(InAppData()), kShipped);
  EXPECT_EQ(fake.Window(5).left, 1050);
  DragSkullBy(150, 0);
  EXPECT_TRUE(Choose(3, "終了"));
  const std::string saved = PoseFile({{"頭蓋骨", "1650", "900"}, {"背骨", "-450", "600"}});
  EXPECT_EQ(testing_support::ReadBytes(InAppData()), saved);
  EXPECT_EQ(Settings(), kShipped);
  EXPECT_TRUE(fake.messages.empty());

  // The next start stands where the last one ended; the shipped pose seeds nothing again.
  NewProcess();
  ASSERT_FALSE(Start());
  EXPECT_EQ(fake.Window(20).left, 1650);
  EXPECT_EQ(testing_support::ReadBytes(InAppData()), saved);
}

TEST_F(SettingsPlaceWin32Test, WhereNothingCanBeWrittenEachSaveSaysSoAndWhereItWasTried) {
  ProgramFolderReadOnly();
  // The application-data folder cannot be made: a file stands in its place.
  std::ofstream(folder_ / "blocked", std::ios::binary) << "not a folder";
  UseAppData(folder_ / "blocked");
  NewProcess("setup");
  ASSERT_FALSE(Start());
  EXPECT_EQ(fake.Window(20).left, 1500);  // the shipped pose still stands
  EXPECT_EQ(fake.Window(5).left, 1050);
  DragSkullBy(300, 300);
  const fs::path inAppData = folder_ / "blocked" / model::IniName() / SettingsPath().filename();
  ExpectEachSaveSaysWhereItFailed({SettingsPath().string(), inAppData.string()},
                                  [&](const std::string& command) { return Choose(3, command); });
  EXPECT_EQ(Settings(), kShipped);
}

}  // namespace
