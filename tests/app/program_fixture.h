#pragma once
// Runs the whole program on the fake toolkit with a settings folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "model/bone_catalogue.h"
#include "model/shift_jis.h"
#include "tests/fake/fake_toolkit.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

struct StoredPosition {
  std::string section;  // UTF-8 bone name
  std::string x;
  std::string y;
};

// A settings file as the program writes it: Shift_JIS section names, CRLF.
inline std::string PoseFile(const std::vector<StoredPosition>& positions) {
  std::string bytes;
  for (const StoredPosition& p : positions) {
    bytes += "[" + model::ToShiftJis(p.section).value() + "]\r\nX=" + p.x + "\r\nY=" + p.y + "\r\n";
  }
  return bytes;
}

// The file's bytes; nothing when it cannot be read.
inline std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    folder_ = std::filesystem::temp_directory_path() /
              ("ossio-app-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(folder_);
    fake.programFolder = folder_;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path SettingsPath() const {
    return folder_ / (std::string(model::IniName()) + ".ini");
  }
  void WriteSettings(const std::string& bytes) {
    std::ofstream(SettingsPath(), std::ios::binary) << bytes;
  }
  std::optional<std::string> Settings() const { return ReadBytes(SettingsPath()); }

  // The names in the settings folder, sorted: shows a temporary file left behind.
  std::vector<std::string> Entries() const { return test::EntriesOf(folder_); }

  // A fresh process: a new fake toolkit over the same program folder.
  void NewProcess(std::string commandLine = "") {
    fake = fake::FakeToolkit{};
    fake.programFolder = folder_;
    fake.commandLine = std::move(commandLine);
  }

  // Starts with something in place of the settings file that is none: a start as without a
  // settings file, at once, and an Exit that leaves that thing alone.
  void ExpectStartsAsWithoutASettingsFile(const std::function<void(const std::filesystem::path&)>& make) {
    NewProcess();
    make(SettingsPath());
    const auto before = std::filesystem::symlink_status(SettingsPath()).type();
    ASSERT_FALSE(Start());
    for (int n = 1; n <= 20; ++n) {
      EXPECT_EQ(fake.Window(n).left, 0) << n;
      EXPECT_EQ(fake.Window(n).top, 0) << n;
    }
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(Choose(1, "終了"));
    EXPECT_EQ(std::filesystem::symlink_status(SettingsPath()).type(), before);
  }

  // Main; true if the program ended during it.
  bool Start() {
    program_.emplace(fake);
    return Ends([&] { program_->Start(); });
  }
  // True if the action ended the program.
  static bool Ends(const std::function<void()>& action) {
    try {
      action();
    } catch (const fake::ProgramEnded&) {
      return true;
    }
    return false;
  }
  // The user right-clicks a bone and chooses the item with this caption.
  bool Choose(int bone, const std::string& caption) {
    fake.onPopupMenu = fake::Choose(caption);
    return Ends([&] { fake.Window(bone).Press(toolkit::kRightButton); });
  }

  // In setup mode, Save positions and then Exit, neither able to store the pose: each shows
  // one message that says so and names the places tried, in their order; Save positions goes
  // on, Exit still ends the program. choose(caption) chooses the item on a bone as the user.
  void ExpectEachSaveSaysWhereItFailed(const std::vector<std::string>& places,
                                       const std::function<bool(const std::string&)>& choose) {
    for (const std::string command : {"位置情報取得", "終了"}) {
      SCOPED_TRACE(command);
      fake.messages.clear();
      EXPECT_EQ(choose(command), command == "終了");
      ASSERT_EQ(fake.messages.size(), 1u);
      const std::string& text = fake.messages[0].first;
      EXPECT_NE(text.find("保存できませんでした"), std::string::npos) << text;
      std::size_t after = 0;
      for (const std::string& place : places) {
        const std::size_t at = text.find(place, after);
        EXPECT_NE(at, std::string::npos) << place << " in " << text;
        after = at == std::string::npos ? after : at + place.size();
      }
    }
  }

  // The user drags the skull alone.
  void DragSkullBy(int dx, int dy) {
    fake.onSystemMove = [dx, dy](fake::FakeWindow& w) {
      w.left += dx;
      w.top += dy;
    };
    ASSERT_FALSE(Ends([&] { fake.Window(20).Press(toolkit::kLeftButton); }));
    fake.onSystemMove = nullptr;
  }

  fake::FakeToolkit fake;
  std::filesystem::path folder_;
  std::optional<app::Program> program_;
};

}  // namespace testing_support
