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
  std::optional<std::string> Settings() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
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
