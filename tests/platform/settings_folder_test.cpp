/*
 * Checks which folder a program keeps its settings in and how the shipped pose gets there. The
 * choice and the shipped paths are tested on plain path values; the seeding runs on a real tree
 * with a prefix (bin and share/ossio) and a configuration folder that does not exist at first.
 * Seeding copies the pose beside the program, or else the installed one, unless a saved pose is
 * already there. If the configuration folder cannot be used, the result names the shipped pose's
 * folder instead and says that nothing is saved. The last fixture runs choice and seeding together
 * through SettingsFolderFor.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/settings_folder.h"
#include "tests/support/file_steps.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(ChooseSettingsFolder, FollowsTheProgramFolderAndTheUsersConfiguration) {
  struct Case {
    const char* what;
    bool writable;
    bool installed;
    std::optional<fs::path> xdg;
    std::optional<fs::path> home;
    fs::path expected;
  };
  // Installed outranks writable: with both true the user's configuration is taken. A writable
  // folder of a program that is not installed wins even over a set XDG_CONFIG_HOME. After that
  // come an absolute XDG_CONFIG_HOME, .config under the home folder and, with neither, the program
  // folder. The relative "cfg" counts as not set.
  const std::vector<Case> cases = {
      {"writable program folder", true, false, "/cfg", "/home/u", "/opt/prog/bin"},
      {"installed, XDG_CONFIG_HOME set", false, true, "/cfg", "/home/u", "/cfg/ossio"},
      {"installed, no XDG_CONFIG_HOME", false, true, std::nullopt, "/home/u",
       "/home/u/.config/ossio"},
      {"installed, relative XDG_CONFIG_HOME", false, true, "cfg", "/home/u",
       "/home/u/.config/ossio"},
      {"installed, no home at all", false, true, std::nullopt, std::nullopt, "/opt/prog/bin"},
      {"installed, folder writable by this user (root)", true, true, std::nullopt, "/home/u",
       "/home/u/.config/ossio"},
      {"read-only folder, no shipped pose in share", false, false, std::nullopt, "/home/u",
       "/home/u/.config/ossio"},
  };
  for (const Case& c : cases) {
    SettingsPlaceInput input{"/opt/prog/bin", c.writable, c.installed, "OSSIO", c.xdg, c.home};
    EXPECT_EQ(ChooseSettingsFolder(input), c.expected) << c.what;
  }
  // A second program name shows that the last folder is the name in lower case, not a fixed
  // "ossio".
  SettingsPlaceInput ossia{"/usr/bin", false, true, "OSSIA", std::nullopt, "/home/u"};
  EXPECT_EQ(ChooseSettingsFolder(ossia), fs::path("/home/u/.config/ossia"));
}

TEST(ShippedPose, LiesBesideTheProgramOrInTheInstalledShareFolder) {
  EXPECT_EQ(ShippedPoseBesideProgram("/usr/bin", "OSSIO"), fs::path("/usr/bin/OSSIO.ini"));
  // The share folder is a sibling of bin, so /usr/bin leads to /usr/share. Only the folder's name
  // is put in lower case; the file keeps OSSIO.ini.
  EXPECT_EQ(ShippedPoseInstalled("/usr/bin", "OSSIO"), fs::path("/usr/share/ossio/OSSIO.ini"));
  EXPECT_EQ(ShippedPoseInstalled("/usr/local/bin", "OSSIA"),
            fs::path("/usr/local/share/ossia/OSSIA.ini"));
}

// Every path used lies under root_, so removing root_ cleans up whatever a test or the seeding
// made.
class SeedSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("toolkit_qt_seed_" + std::to_string(std::random_device{}()));
    // Only the prefix is made. Config() stays absent, so a test that needs it beforehand must
    // create it, and the others show that seeding does.
    fs::create_directories(root_ / "prefix/bin");
    fs::create_directories(root_ / "prefix/share/ossio");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The stream is a temporary that closes at the end of the statement, so the text is on file
  // before the next call looks. The parent folder must exist.
  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so absence is checked with fs::exists
  // instead.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path Bin() const { return root_ / "prefix/bin"; }
  fs::path Config() const { return root_ / "config/ossio"; }
  fs::path root_;
};

TEST_F(SeedSettingsFileTest, CopiesTheInstalledPoseIntoANewFolder) {
  Write(root_ / "prefix/share/ossio/OSSIO.ini", "[a]\r\nX=1\r\n");
  SeedSettingsFile(Config(), Bin(), "OSSIO");
  EXPECT_EQ(Read(Config() / "OSSIO.ini"), "[a]\r\nX=1\r\n");
}

TEST_F(SeedSettingsFileTest, PrefersThePoseBesideTheProgram) {
  Write(Bin() / "OSSIO.ini", "beside");
  Write(root_ / "prefix/share/ossio/OSSIO.ini", "installed");
  SeedSettingsFile(Config(), Bin(), "OSSIO");
  EXPECT_EQ(Read(Config() / "OSSIO.ini"), "beside");
}

TEST_F(SeedSettingsFileTest, NeverOverwritesASavedPose) {
  Write(root_ / "prefix/share/ossio/OSSIO.ini", "shipped");
  fs::create_directories(Config());
  Write(Config() / "OSSIO.ini", "saved");
  SeedSettingsFile(Config(), Bin(), "OSSIO");
  EXPECT_EQ(Read(Config() / "OSSIO.ini"), "saved");
}

TEST_F(SeedSettingsFileTest, WithoutAShippedPoseLeavesNoFile) {
  // Having nothing to copy is no failure: the configuration folder is still made and returned,
  // ready for a first save.
  EXPECT_EQ(SeedSettingsFile(Config(), Bin(), "OSSIO").folder, Config());
  EXPECT_TRUE(fs::is_directory(Config()));
  EXPECT_FALSE(fs::exists(Config() / "OSSIO.ini"));
}

TEST_F(SeedSettingsFileTest, AShippedPoseThatIsNoRegularFileIsPassedOverAtOnce) {
  const fs::path beside = Bin() / "OSSIO.ini";
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"a pipe", [&] { ASSERT_EQ(mkfifo(beside.c_str(), 0600), 0); }},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", beside); }},
      {"a directory", [&] { fs::create_directory(beside); }},
      {"a link loop", [&] {
         // The two links name each other, OSSIO.ini to loop.ini and back, so following them never
         // reaches a file. Their targets are relative to the folder that holds the links.
         fs::create_symlink("loop.ini", beside);
         fs::create_symlink("OSSIO.ini", Bin() / "loop.ini");
       }},
      {"a 300 MB file", [&] {
         Write(beside, "[a]\r\nX=1\r\n");
         fs::resize_file(beside, 300'000'000);
       }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    // The last case's entry has to go first, since mkfifo and create_symlink fail on a name that
    // exists. remove_all deletes a link itself, not what it points to.
    for (const fs::path& entry : fs::directory_iterator(Bin())) fs::remove_all(entry);
    // The last case ended with a seeded pose here, which would now count as saved and be kept.
    fs::remove_all(Config());
    make();
    // Alone it seeds nothing; beside the installed copy, that one is taken.
    test::FileSteps steps;
    const SettingsPlace alone = SeedSettingsFile(Config(), Bin(), "OSSIO");
    // Counted before the second seeding, which has to read the installed copy.
    EXPECT_EQ(steps.Count(platform::FileStep::kRead), 0);
    EXPECT_EQ(alone.folder, Config());
    // Passing over a bad shipped pose does not make the folder unusable, so saving stays possible.
    EXPECT_TRUE(alone.saves);
    EXPECT_FALSE(fs::exists(Config() / "OSSIO.ini"));
    Write(root_ / "prefix/share/ossio/OSSIO.ini", "installed");
    EXPECT_EQ(SeedSettingsFile(Config(), Bin(), "OSSIO").folder, Config());
    EXPECT_EQ(Read(Config() / "OSSIO.ini"), "installed");
    // Otherwise the next case would find the installed copy in its run alone.
    fs::remove(root_ / "prefix/share/ossio/OSSIO.ini");
  }
}

TEST_F(SeedSettingsFileTest, AConfigurationFolderThatCannotBeUsedLeavesTheShippedPoseReadOnly) {
  Write(Bin() / "OSSIO.ini", "beside");
  Write(root_ / "prefix/share/ossio/OSSIO.ini", "installed");
  // A file stands where the folder should be made.
  Write(root_ / "config", "not a folder");
  const SettingsPlace place = SeedSettingsFile(Config(), Bin(), "OSSIO");
  // The fallback keeps the order of the seeding: beside the program first, then the share folder.
  EXPECT_EQ(place.folder, Bin());
  EXPECT_FALSE(place.saves);
  // Only the installed copy: that one.
  fs::remove(Bin() / "OSSIO.ini");
  const SettingsPlace installed = SeedSettingsFile(Config(), Bin(), "OSSIO");
  EXPECT_EQ(installed.folder, root_ / "prefix/share/ossio");
  EXPECT_FALSE(installed.saves);
  EXPECT_EQ(Read(root_ / "config"), "not a folder");
}

TEST_F(SeedSettingsFileTest, ASeedThatCannotBeWrittenLeavesTheShippedPoseReadOnly) {
  Write(Bin() / "OSSIO.ini", "beside");
  test::FileSteps steps;
  steps.FailEvery(platform::FileStep::kWrite, platform::FileFault::kNoSpace);
  const SettingsPlace place = SeedSettingsFile(Config(), Bin(), "OSSIO");
  EXPECT_EQ(place.folder, Bin());
  EXPECT_FALSE(place.saves);
  // is_empty throws if the folder is missing, so this shows that the folder was made and that
  // neither a partial pose nor a temporary file stayed in it.
  EXPECT_TRUE(fs::is_empty(Config()));
}

// The whole rule on real folders, with the test's own $XDG_CONFIG_HOME: the test's user can
// write every folder here, as root can write /usr/bin.
class SettingsFolderForTest : public SeedSettingsFileTest {
 protected:
  void SetUp() override {
    SeedSettingsFileTest::SetUp();
    // The value is copied before setenv runs, because getenv's pointer may not outlive a change of
    // the variable.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  // A variable that was not set is removed again rather than left empty, so later tests in this
  // process see the environment as it was.
  void TearDown() override {
    if (saved_) {
      ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    SeedSettingsFileTest::TearDown();
  }
  std::optional<std::string> saved_;
};

// The pose in the share folder is what sets this apart from the next test; bin is writable in
// both.
TEST_F(SettingsFolderForTest, AnInstalledProgramUsesTheConfigurationFolderThoughItsFolderIsWritable) {
  Write(root_ / "prefix/share/ossio/OSSIO.ini", "shipped");
  EXPECT_EQ(SettingsFolderFor(Bin(), "OSSIO").folder, Config());
  EXPECT_EQ(Read(Config() / "OSSIO.ini"), "shipped");
  EXPECT_FALSE(fs::exists(Bin() / "OSSIO.ini"));
}

TEST_F(SettingsFolderForTest, AProgramWithItsPoseBesideItKeepsItsSettingsThere) {
  fs::remove_all(root_ / "prefix/share");
  Write(Bin() / "OSSIO.ini", "beside");
  EXPECT_EQ(SettingsFolderFor(Bin(), "OSSIO").folder, Bin());
  // Settings kept beside the program need no seeding, so the configuration folder is not even
  // created.
  EXPECT_FALSE(fs::exists(Config()));
}

}  // namespace
}  // namespace platform
