#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/settings_folder.h"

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
  SettingsPlaceInput ossia{"/usr/bin", false, true, "OSSIA", std::nullopt, "/home/u"};
  EXPECT_EQ(ChooseSettingsFolder(ossia), fs::path("/home/u/.config/ossia"));
}

TEST(ShippedPose, LiesBesideTheProgramOrInTheInstalledShareFolder) {
  EXPECT_EQ(ShippedPoseBesideProgram("/usr/bin", "OSSIO"), fs::path("/usr/bin/OSSIO.ini"));
  EXPECT_EQ(ShippedPoseInstalled("/usr/bin", "OSSIO"), fs::path("/usr/share/ossio/OSSIO.ini"));
  EXPECT_EQ(ShippedPoseInstalled("/usr/local/bin", "OSSIA"),
            fs::path("/usr/local/share/ossia/OSSIA.ini"));
}

class SeedSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("toolkit_qt_seed_" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "prefix/bin");
    fs::create_directories(root_ / "prefix/share/ossio");
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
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
  SeedSettingsFile(Config(), Bin(), "OSSIO");
  EXPECT_TRUE(fs::is_directory(Config()));
  EXPECT_FALSE(fs::exists(Config() / "OSSIO.ini"));
}

// The whole rule on real folders, with the test's own $XDG_CONFIG_HOME: the test's user can
// write every folder here, as root can write /usr/bin.
class SettingsFolderForTest : public SeedSettingsFileTest {
 protected:
  void SetUp() override {
    SeedSettingsFileTest::SetUp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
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

TEST_F(SettingsFolderForTest, AnInstalledProgramUsesTheConfigurationFolderThoughItsFolderIsWritable) {
  Write(root_ / "prefix/share/ossio/OSSIO.ini", "shipped");
  EXPECT_EQ(SettingsFolderFor(Bin(), "OSSIO"), Config());
  EXPECT_EQ(Read(Config() / "OSSIO.ini"), "shipped");
  EXPECT_FALSE(fs::exists(Bin() / "OSSIO.ini"));
}

TEST_F(SettingsFolderForTest, AProgramWithItsPoseBesideItKeepsItsSettingsThere) {
  fs::remove_all(root_ / "prefix/share");
  Write(Bin() / "OSSIO.ini", "beside");
  EXPECT_EQ(SettingsFolderFor(Bin(), "OSSIO"), Bin());
  EXPECT_FALSE(fs::exists(Config()));
}

}  // namespace
}  // namespace platform
