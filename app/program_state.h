#pragma once
// The program's state and its procedures: start-up, the menu's commands and the shutdown.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/frm_menu.h"
#include "app/program.h"
#include "app/random_source.h"
#include "model/bone_catalogue.h"
#include "model/position_file.h"
#include "toolkit/toolkit.h"
#include "bone/bone_setup.h"
#include "bone/frm_map.h"

namespace app {

class Program::State final : public bone::BoneWindowHost {
 public:
  explicit State(toolkit::Toolkit& toolkit) : toolkit_(toolkit) {}

  // Start-up: puts the whole skeleton on the desktop.
  void Main();

  // The commands of the pop-up menu.
  void SavePositions();
  void Disband();
  void Gather();
  void ShowVersion();
  void Exit();

  // Closes every window and ends the program; saves nothing.
  [[noreturn]] void Shutdown();

  // BoneWindowHost
  bool SetupMode() const override { return setupMode_; }
  void PopupMenuFrom(bone::frmMap& bone) override;
  void RestackBones() override;
  toolkit::BoneWindow& SkullWindow() override { return Bone(model::kSkull).Window(); }
  [[noreturn]] void FailWithMessage(const char* message) override;

 private:
  // The window of bone index 1..20 (position n of BoneForms).
  bone::frmMap& Bone(int index) { return *BoneForms_.at(static_cast<std::size_t>(index - 1)); }
  // frmMenu comes into existence on first use.
  frmMenu& Menu();
  void RunMenuItem(std::size_t item);

  std::int32_t ReadNumber(std::string_view section, std::string_view key);
  struct Offset {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };
  // Indexed by slot (bone index - 1).
  void KeepFigureOnScreen(std::int32_t& skullX, std::int32_t& skullY,
                          std::span<const Offset> offsets);

  // Stores the values in the settings file; where that cannot be done, tells the user that
  // the pose was not stored and where it was tried, and goes on.
  void StoreOrTell(std::span<const model::IniValue> values);

  toolkit::Toolkit& toolkit_;
  model::Path settingsFolder_;
  bool savesSettings_ = true;  // false: the shipped pose, read only
  std::vector<model::Path> savesTried_;  // !savesSettings_: where saving was tried
  model::IniSnapshot settings_;  // the settings file as start-up read it, until it ends
  bool setupMode_ = false;
  bool started_ = false;  // Main has returned
  std::vector<std::unique_ptr<bone::frmMap>> BoneForms_;
  // Windows the shutdown closed stay alive until the process ends: a handler of one of them
  // may still be on the stack.
  std::vector<std::unique_ptr<bone::frmMap>> closed_;
  std::optional<frmMenu> menu_;
  RandomSource random_;
};

}  // namespace app
