// What only POSIX systems have: pipes, devices and link loops in place of the settings file or
// of the shipped pose, and an installed program whose settings live in the user's
// configuration folder. Each start ends at once; a hang ends in the test's time limit.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include <pwd.h>

#include <cctype>

#include "tests/app/program_fixture.h"
#include "tests/support/as_user.h"

namespace {

namespace fs = std::filesystem;

using testing_support::PoseFile;
using testing_support::ProgramTest;

struct Special {
  const char* what;
  std::function<void(const fs::path&)> make;
};

// Open to everyone: an ordinary user must be able to open them, and not be kept out by a mode.
const Special kSpecials[] = {
    {"a pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0666), 0); }},
    {"a link to an endless device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
    {"a link loop", [](const fs::path& file) {
       fs::create_symlink(file.filename().string() + ".loop", file);
       fs::create_symlink(file.filename(), fs::path(file).concat(".loop"));
     }},
};

class SettingsPlacePosixTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A program in a folder its user cannot write (unpacked there, or installed): its settings
    // go to the configuration folder named by XDG_CONFIG_HOME.
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
    fs::create_directory(Bin());
    const char* xdg = getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr) savedXdg_ = xdg;
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  }
  void TearDown() override {
    if (savedXdg_) {
      setenv("XDG_CONFIG_HOME", savedXdg_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    chmod(Bin().c_str(), 0755);
    ProgramTest::TearDown();
  }

  fs::path Bin() const { return folder_ / "bin"; }
  fs::path Shipped() const { return Bin() / SettingsPath().filename(); }
  fs::path Configured() const {
    std::string name(model::IniName());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folder_ / "config" / name / SettingsPath().filename();
  }
  // A start of the program as an ordinary user, who may not write its folder.
  bool StartAsUser(std::string commandLine = "") {
    NewProcess(std::move(commandLine));
    fake.programFolder = Bin();
    EXPECT_EQ(chmod(Bin().c_str(), 0555), 0);
    bool ended = true;
    test::AsUser([&] { ended = Start(); });
    return ended;
  }
  bool ChooseAsUser(int bone, const std::string& caption) {
    bool ended = false;
    test::AsUser([&] { ended = Choose(bone, caption); });
    return ended;
  }

  std::optional<std::string> savedXdg_;
};

TEST_F(SettingsPlacePosixTest, APipeADeviceOrALinkLoopAsTheSettingsFileReadsAsNoFileAtOnce) {
  for (const Special& special : kSpecials) {
    SCOPED_TRACE(special.what);
    ExpectStartsAsWithoutASettingsFile(special.make);
    for (const fs::path& entry : fs::directory_iterator(folder_)) {
      if (entry != Bin()) fs::remove(entry);
    }
  }
}

TEST_F(SettingsPlacePosixTest, AShippedPoseThatIsNoFileSeedsNothingAndTheStartGoesOn) {
  for (const Special& special : kSpecials) {
    SCOPED_TRACE(special.what);
    chmod(Bin().c_str(), 0755);
    for (const fs::path& entry : fs::directory_iterator(Bin())) fs::remove(entry);
    fs::remove_all(folder_ / "config");
    special.make(Shipped());
    ASSERT_FALSE(StartAsUser());
    EXPECT_EQ(fake.Window(20).left, 0);
    EXPECT_EQ(fake.Window(5).top, 0);
    // Saves go to the configuration folder as usual.
    EXPECT_TRUE(ChooseAsUser(3, "終了"));
    EXPECT_EQ(testing_support::ReadBytes(Configured()), PoseFile({{"頭蓋骨", "0", "0"}}));
  }
}

TEST_F(SettingsPlacePosixTest, ShippedPoseIsSeededIntoTheConfigurationFolder) {
  std::ofstream(Shipped(), std::ios::binary) << PoseFile({{"頭蓋骨", "1500", "900"}, {"背骨", "-450", "600"}});
  ASSERT_FALSE(StartAsUser());
  EXPECT_EQ(fake.Window(5).left, 1050);
  DragSkullBy(150, 0);
  EXPECT_TRUE(ChooseAsUser(3, "終了"));
  EXPECT_EQ(testing_support::ReadBytes(Configured()),
            PoseFile({{"頭蓋骨", "1650", "900"}, {"背骨", "-450", "600"}}));
}

TEST_F(SettingsPlacePosixTest, WithoutAUsableConfigurationFolderEachSaveSaysSoAndWhereItWasTried) {
  const std::string shipped = PoseFile({{"頭蓋骨", "1500", "900"}, {"背骨", "-450", "600"}});
  std::ofstream(Shipped(), std::ios::binary) << shipped;
  // Even a shipped pose its user may write stays as shipped.
  ASSERT_EQ(chmod(Shipped().c_str(), 0666), 0);
  struct Case {
    const char* what;
    std::function<void()> block;
  };
  const Case cases[] = {
      {"a file where the folder should be",
       [&] { std::ofstream(folder_ / "config", std::ios::binary) << "not a folder"; }},
      {"a folder nobody may write", [&] {
         fs::create_directory(folder_ / "config");
         ASSERT_EQ(chmod((folder_ / "config").c_str(), 0555), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chmod((folder_ / "config").c_str(), 0755);
    fs::remove_all(folder_ / "config");
    c.block();
    ASSERT_FALSE(StartAsUser("setup"));
    EXPECT_EQ(fake.Window(20).left, 1500);
    EXPECT_EQ(fake.Window(5).left, 1050);
    DragSkullBy(300, 300);
    // Its own folder first, then the configuration folder.
    ExpectEachSaveSaysWhereItFailed({Shipped().string(), Configured().string()},
                                    [&](const std::string& command) { return ChooseAsUser(3, command); });
    EXPECT_EQ(testing_support::ReadBytes(Shipped()), shipped);
    EXPECT_FALSE(fs::exists(Configured()));
  }
}

TEST_F(SettingsPlacePosixTest, InstalledWithoutHomeOrXdgConfigHomeThePoseGoesToTheRecordedHome) {
  // A service or cron job (env -i). The user database is asked for the home: a test that would
  // write into a real user's home runs only where that home is nobody's, which does not exist.
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the program as nobody";
  const struct passwd* nobody = getpwuid(test::kNobody);
  if (nobody == nullptr || fs::exists(nobody->pw_dir)) GTEST_SKIP() << "nobody has a home here";
  const std::string config = (fs::path(nobody->pw_dir) / ".config").string();
  const char* home = getenv("HOME");
  const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  // The installed layout: the shipped pose in <prefix>/share/<name>/.
  const fs::path share = folder_ / "share" / Configured().parent_path().filename();
  fs::create_directories(share);
  std::ofstream(share / Shipped().filename(), std::ios::binary) << PoseFile({{"頭蓋骨", "1500", "900"}});
  const bool started = StartAsUser();
  const bool ended = ChooseAsUser(3, "終了");
  if (savedHome) setenv("HOME", savedHome->c_str(), 1);
  ASSERT_FALSE(started);
  EXPECT_EQ(fake.Window(20).left, 1500);
  EXPECT_TRUE(ended);
  // Tried there, where nobody's home is not, and nowhere else.
  ASSERT_EQ(fake.messages.size(), 1u);
  const std::string& text = fake.messages[0].first;
  EXPECT_NE(text.find(config), std::string::npos) << text;
  EXPECT_EQ(text.find(Bin().string()), std::string::npos) << text;
  EXPECT_TRUE(fs::is_empty(Bin()));
}

}  // namespace
