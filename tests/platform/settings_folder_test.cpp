// Where the settings file lives on POSIX systems: the rule on its own, then on real folders.
#include "platform/settings_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "platform/posix/config_folder.h"
#include "tests/support/file_steps.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The limit is 1 MiB, 1048576 bytes. From this name the tests expect the file OSSIO.ini and
// folders called ossio in lower case.
constexpr SettingsNames kNames{"OSSIO", std::uintmax_t{1} << 20};

TEST(ChooseSettingsFolder, BesideTheProgramOnlyWhenItsFolderIsWritableAndItIsNotInstalled) {
  struct Case {
    const char* what;
    bool writable;
    bool installed;
    std::optional<Path> userFolder;
    std::optional<Path> expected;
  };
  const Case cases[] = {
      {"writable, not installed", true, false, "/home/u/.config/ossio", "/opt/prog/bin"},
      {"installed, read-only", false, true, "/home/u/.config/ossio", "/home/u/.config/ossio"},
      {"installed, writable by this user (an administrator)", true, true,
       "/home/admin/.config/ossio", "/home/admin/.config/ossio"},
      {"read-only, not installed", false, false, "/home/u/.config/ossio", "/home/u/.config/ossio"},
      {"installed, no user folder", true, true, std::nullopt, std::nullopt},
      {"read-only, no user folder", false, false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SettingsPlaceInput input;
    input.programFolder = "/opt/prog/bin";
    input.programFolderWritable = c.writable;
    // A value in installedPose is what marks the program as installed; left empty, it counts as
    // not installed.
    if (c.installed) input.installedPose = "/opt/prog/share/ossio/OSSIO.ini";
    input.userFolder = c.userFolder;
    // Being installed outweighs being writable: with both true the answer is the user folder, and
    // without a user folder it is nothing rather than /opt/prog/bin.
    EXPECT_EQ(ChooseSettingsFolder(input), c.expected) << c.what;
  }
}

TEST(ConfigurationFolder, FollowsTheBaseDirectoryRulesThenTheUserDatabase) {
  struct Case {
    const char* what;
    std::optional<Path> xdg, home, recorded;
    std::optional<Path> expected;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME set", "/cfg", "/home/u", "/home/u", "/cfg"},
      {"no XDG_CONFIG_HOME", std::nullopt, "/home/u", "/home/r", "/home/u/.config"},
      {"relative XDG_CONFIG_HOME", "cfg", "/home/u", "/home/r", "/home/u/.config"},
      {"neither set (env -i, a service)", std::nullopt, std::nullopt, "/var/lib/svc",
       "/var/lib/svc/.config"},
      {"a relative HOME", std::nullopt, "home", "/home/r", "/home/r/.config"},
      {"no home anywhere", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(posix::ConfigurationFolder(c.xdg, c.home, c.recorded), c.expected) << c.what;
  }
}

class SettingsPlaceTest : public test::TempFolderTest {
 protected:
  // The base class goes first, since both folders lie under folder(). Config() is deliberately not
  // made here: several tests check whether the code under test makes it.
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directories(Bin());
    fs::create_directories(Share());
  }

  fs::path Bin() const { return folder() / "prefix/bin"; }
  fs::path Share() const { return folder() / "prefix/share/ossio"; }
  fs::path Config() const { return folder() / "config/ossio"; }
  // The rule for a program in Bin() whose user's configuration folder is folder()/config.
  SettingsPlaceInput Input() const {
    // Worked out from the disk at each call, so a test that adds or removes a pose has to call
    // Input() again to see the difference.
    return posix::SettingsPlaceInputFor(Bin(), kNames, (folder() / "config").native());
  }
};

TEST_F(SettingsPlaceTest, TheInstalledLayoutIsToldByTheShippedPoseInShare) {
  SettingsPlaceInput input = Input();
  // SetUp has already made the share folder, so the folder alone does not count as an
  // installation; the pose file in it does.
  EXPECT_EQ(input.installedPose, std::nullopt);
  EXPECT_EQ(input.userFolder, Config().native());
  EXPECT_TRUE(input.programFolderWritable);
  WriteFile(Share() / "OSSIO.ini", "shipped");
  input = Input();
  EXPECT_EQ(input.installedPose, (Share() / "OSSIO.ini").native());
  // The installed copy, never a file someone left beside the program.
  WriteFile(Bin() / "OSSIO.ini", "left beside");
  EXPECT_EQ(ShippedPoseFile(Input(), kNames), (Share() / "OSSIO.ini").native());
  // With the copy in share gone the program no longer counts as installed, and the file beside it
  // becomes the shipped pose.
  fs::remove(Share() / "OSSIO.ini");
  EXPECT_EQ(ShippedPoseFile(Input(), kNames), (Bin() / "OSSIO.ini").native());
}

TEST_F(SettingsPlaceTest, SeedingCopiesTheShippedPoseOnceAndNeverOverASavedOne) {
  WriteFile(Share() / "OSSIO.ini", "[a]\r\nX=1\r\n");
  // Neither config nor config/ossio exists yet, so seeding has to make both before it can copy.
  const SettingsPlace first = SeedSettingsFile(Config(), Share() / "OSSIO.ini", kNames);
  EXPECT_EQ(first.folder, Config());
  EXPECT_TRUE(first.saves);
  EXPECT_EQ(ReadFile(Config() / "OSSIO.ini"), "[a]\r\nX=1\r\n");
  // The text differs from the shipped one, so a second copy over it would show.
  WriteFile(Config() / "OSSIO.ini", "saved");
  EXPECT_TRUE(SeedSettingsFile(Config(), Share() / "OSSIO.ini", kNames).saves);
  EXPECT_EQ(ReadFile(Config() / "OSSIO.ini"), "saved");
}

TEST_F(SettingsPlaceTest, AShippedPoseThatIsNoRegularFileSeedsNothingAtOnce) {
  const fs::path shipped = Share() / "OSSIO.ini";
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"none at all", [] {}},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(shipped.c_str(), 0600), 0); }},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", shipped); }},
      {"a directory", [&] { fs::create_directory(shipped); }},
      {"a link loop", [&] {
         // The two links name each other, so following either never arrives at a file.
         fs::create_symlink("loop.ini", shipped);
         fs::create_symlink("OSSIO.ini", Share() / "loop.ini");
       }},
      {"a file over the limit", [&] {
         WriteFile(shipped, "[a]\r\nX=1\r\n");
         // One byte past the limit, 1048577 bytes, is enough to be refused, although the file
         // begins like a good pose.
         fs::resize_file(shipped, kNames.maxBytes + 1);
       }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    // Each case starts with no pose and no configuration folder, so nothing left by the case
    // before can decide it. remove_all removes a link itself and does not follow it, so the device
    // behind one is not touched.
    for (const fs::path& entry : fs::directory_iterator(Share())) fs::remove_all(entry);
    fs::remove_all(folder() / "config");
    make();
    test::FileSteps steps;
    const SettingsPlace place = SeedSettingsFile(Config(), shipped, kNames);
    EXPECT_EQ(steps.Count(FileStep::kRead), 0);
    // Saves start the file in the folder made for it.
    EXPECT_EQ(place.folder, Config());
    // Having nothing to copy is not a failure to save: the folder could be made, so the place
    // still counts as one that saves.
    EXPECT_TRUE(place.saves);
    EXPECT_TRUE(fs::is_directory(Config()));
    // Not even an empty file may be left: seeding keeps a file that is already there, so it would
    // pass for a saved pose the next time.
    EXPECT_FALSE(fs::exists(Config() / "OSSIO.ini"));
  }
}

TEST_F(SettingsPlaceTest, AUserFolderThatCannotBeUsedLeavesTheShippedPoseReadOnlyAndTellsWhere) {
  WriteFile(Share() / "OSSIO.ini", "shipped");
  const Path target = (Config() / "OSSIO.ini").native();
  {
    SCOPED_TRACE("a file where the folder should be");
    // A regular file takes the name config, so config/ossio cannot be made below it.
    WriteFile(folder() / "config", "not a folder");
    const SettingsPlace place = SeedSettingsFile(Config(), Share() / "OSSIO.ini", kNames);
    EXPECT_EQ(place.folder, Share());
    EXPECT_FALSE(place.saves);
    EXPECT_EQ(place.tried, std::vector<Path>{target});
    EXPECT_EQ(ReadFile(folder() / "config"), "not a folder");
    // Taken away so that the next block gets past making the folder and fails only at the copy.
    fs::remove(folder() / "config");
  }
  {
    SCOPED_TRACE("a copy that cannot be written");
    test::FileSteps steps;
    // Every write fails, not one numbered step, so the test does not depend on how many operations
    // come before the copy.
    steps.FailEvery(FileStep::kWrite, FileFault::kNoSpace);
    const SettingsPlace place = SeedSettingsFile(Config(), Share() / "OSSIO.ini", kNames);
    EXPECT_EQ(place.folder, Share());
    EXPECT_FALSE(place.saves);
    EXPECT_EQ(place.tried, std::vector<Path>{target});
    // The folder itself was made and stays, but the failed copy leaves nothing in it, neither part
    // of a pose nor a temporary file.
    EXPECT_TRUE(fs::is_empty(Config()));
  }
}

TEST_F(SettingsPlaceTest, AnInstalledProgramNeverWritesBesideItselfNorSeedsFromThere) {
  // Root may write the program's folder; a file someone left there is not the shipped pose.
  WriteFile(Share() / "OSSIO.ini", "installed");
  // The two poses hold different texts, so the seeded file shows which of them it was copied from.
  WriteFile(Bin() / "OSSIO.ini", "[頭蓋骨]\r\nX=0\r\n");
  const SettingsPlace place = SettingsPlaceFor(Input(), kNames);
  EXPECT_EQ(place.folder, Config());
  EXPECT_TRUE(place.saves);
  EXPECT_EQ(ReadFile(Config() / "OSSIO.ini"), "installed");
  EXPECT_EQ(ReadFile(Bin() / "OSSIO.ini"), "[頭蓋骨]\r\nX=0\r\n");
}

TEST_F(SettingsPlaceTest, WithoutAnyHomeTheConfigurationFolderIsTheRecordedHomes) {
  // HOME and XDG_CONFIG_HOME unset, as for a service: the user database still knows the home.
  WriteFile(Share() / "OSSIO.ini", "installed");
  const fs::path home = folder() / "recorded-home";
  // Only the home itself is made; .config and the folder below it are left for seeding to create.
  fs::create_directory(home);
  const SettingsPlace place = SettingsPlaceFor(
      posix::SettingsPlaceInputFor(
          Bin(), kNames, posix::ConfigurationFolder(std::nullopt, std::nullopt, home.native())),
      kNames);
  EXPECT_EQ(place.folder, (home / ".config/ossio").native());
  EXPECT_EQ(ReadFile(home / ".config/ossio/OSSIO.ini"), "installed");
  // Nothing may appear beside the program, not even a file that only tested whether the folder can
  // be written.
  EXPECT_EQ(test::EntriesOf(Bin()), std::vector<std::string>{});
}

TEST_F(SettingsPlaceTest, WithNoPlaceToSaveTheShippedPoseIsReadAndEveryPlaceTriedIsTold) {
  WriteFile(Bin() / "OSSIO.ini", "beside");
  SettingsPlaceInput input = Input();
  // Set by hand rather than through the folder's permissions, which would not hold back a test run
  // as root.
  input.programFolderWritable = false;  // as a user who may not write it
  input.userFolder.reset();
  const SettingsPlace uninstalled = SettingsPlaceFor(input, kNames);
  // The folder is still given although it cannot be saved to, because the pose is read from there;
  // saves tells the two uses apart.
  EXPECT_EQ(uninstalled.folder, Bin());
  EXPECT_FALSE(uninstalled.saves);
  EXPECT_EQ(uninstalled.tried, std::vector<Path>{(Bin() / "OSSIO.ini").native()});

  // A read-only program beside a configuration folder that cannot be made: both.
  WriteFile(folder() / "config", "not a folder");
  // A new input brings back the user folder that was reset above, so this time both places are
  // candidates. They are told in the order they are preferred, the program's folder first.
  input = Input();
  input.programFolderWritable = false;
  EXPECT_EQ(SettingsPlaceFor(input, kNames).tried,
            (std::vector<Path>{(Bin() / "OSSIO.ini").native(), (Config() / "OSSIO.ini").native()}));

  // Installed, with no home at all: nowhere was tried, nothing beside the program.
  WriteFile(Share() / "OSSIO.ini", "installed");
  input = Input();
  input.userFolder.reset();
  const SettingsPlace installed = SettingsPlaceFor(input, kNames);
  // The file in Bin() from the first part is still there, yet the installed copy is the one to be
  // read.
  EXPECT_EQ(installed.folder, Share());
  EXPECT_FALSE(installed.saves);
  EXPECT_TRUE(installed.tried.empty());
}

TEST_F(SettingsPlaceTest, AProgramWithItsPoseBesideItKeepsItsSettingsThere) {
  WriteFile(Bin() / "OSSIO.ini", "beside");
  // The share folder exists but holds no pose, so the program counts as not installed, and its
  // writable folder is chosen.
  const SettingsPlace place = SettingsPlaceFor(Input(), kNames);
  EXPECT_EQ(place.folder, Bin());
  EXPECT_TRUE(place.saves);
  // The user's folder is not made when it is not needed, not even its parent.
  EXPECT_FALSE(fs::exists(folder() / "config"));
}

}  // namespace
}  // namespace platform
