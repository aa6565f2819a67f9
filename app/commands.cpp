// The pop-up menu and its commands: Save positions, Disband, Gather, the version dialog, Exit.
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>
#include <vector>

#include "app/frm_version.h"
#include "app/program_state.h"
#include "model/bone_catalogue.h"
#include "model/number_rule.h"
#include "model/position_file.h"

namespace app {

namespace {

// Runs one step of a command that ignores its errors: a failing step is abandoned and the
// command goes on with the next one, without a message.
template <typename Step>
void IgnoringErrors(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
    // Deliberately ignored: these commands never report a failure.
  }
}

std::int32_t Difference(std::int32_t position, std::int32_t skull) {
  const std::int64_t difference = std::int64_t{position} - skull;
  if (difference < std::numeric_limits<std::int32_t>::min() ||
      difference > std::numeric_limits<std::int32_t>::max()) {
    throw std::overflow_error("offset out of range");
  }
  return static_cast<std::int32_t>(difference);
}

// The screen's edge + ⌊r × room⌋ in double precision, as a signed 32-bit position.
std::int32_t ScatterPosition(double r, std::int32_t edge, std::int32_t screen, std::int32_t size) {
  const double position = edge + std::floor(r * (static_cast<double>(screen) - size));
  if (position < std::numeric_limits<std::int32_t>::min() ||
      position > std::numeric_limits<std::int32_t>::max()) {
    throw std::overflow_error("position out of range");
  }
  return static_cast<std::int32_t>(position);
}

}  // namespace

void Program::State::PopupMenuFrom(bone::frmMap& bone) {
  // While start-up still places bones, a command could remove windows it is working on.
  if (!started_) return;
  frmMenu& menu = Menu();
  if (const std::optional<std::size_t> chosen = toolkit_.PopupMenu(bone.Window(), menu.mpop())) {
    RunMenuItem(*chosen);
  }
}

void Program::State::RunMenuItem(std::size_t item) {
  switch (static_cast<MenuItemId>(item)) {
    case MenuItemId::mSave:
      SavePositions();
      break;
    case MenuItemId::mban:
      Disband();
      break;
    case MenuItemId::mgo:
      Gather();
      break;
    case MenuItemId::mver:
      ShowVersion();
      break;
    case MenuItemId::mend:
      Exit();
      break;
    default:  // separators carry no command
      break;
  }
}

void Program::State::RestackBones() {
  const std::size_t count = BoneForms_.size();
  for (std::size_t p = 1; p <= count; ++p) BoneForms_[p - 1]->Window().BringToFront();
}

void Program::State::SavePositions() {
  std::int32_t sx = 0;
  std::int32_t sy = 0;
  IgnoringErrors([&] {
    sx = SkullWindow().Left();
    sy = SkullWindow().Top();
  });
  // All values go into one replacement of the file: killed at any moment, the file holds the
  // old pose or the new one, never a mixture.
  std::vector<model::IniValue> values;
  const std::size_t count = BoneForms_.size();
  for (std::size_t i = 1; i <= count; ++i) {
    IgnoringErrors([&] {
      const int index = static_cast<int>(i);
      std::int32_t x = sx;
      std::int32_t y = sy;
      if (index != model::kSkull) {
        x = Difference(Bone(index).Window().Left(), sx);
        y = Difference(Bone(index).Window().Top(), sy);
      }
      const std::string_view section = model::BoneNames[i - 1];
      values.push_back({section, "X", model::IntegerText(x)});
      values.push_back({section, "Y", model::IntegerText(y)});
    });
  }
  StoreOrTell(values);
}

void Program::State::StoreOrTell(std::span<const model::IniValue> values) {
  // The shipped pose, read only, keeps what it holds.
  if (savesSettings_ && model::WriteIni(settingsFolder_, values)) return;
  std::string message = "位置情報を保存できませんでした。";
  const std::vector<model::Path> tried =
      savesSettings_ ? std::vector<model::Path>{model::IniPath(settingsFolder_)} : savesTried_;
  message += tried.empty() ? "\n保存できる場所が見つかりません。" : "\n書き込めなかった場所:";
  for (const model::Path& file : tried) message += "\n" + model::PathText(file);
  toolkit_.ShowMessage(message, model::IniName());
}

void Program::State::Disband() {
  const std::size_t count = BoneForms_.size();
  for (std::size_t i = 1; i <= count; ++i) {
    const int k = model::BoneOrder[i - 1];
    if (k == model::kSkull) continue;
    toolkit::BoneWindow& window = Bone(k).Window();
    const std::int32_t w = window.Width();
    const std::int32_t h = window.Height();
    const toolkit::TwipsRect screen = toolkit_.PrimaryScreen();
    const std::int32_t x = ScatterPosition(random_.Next(), screen.left, screen.width, w);
    const std::int32_t y = ScatterPosition(random_.Next(), screen.top, screen.height, h);
    window.Move(x, y);
    toolkit_.Sleep(0);
    toolkit_.DoEvents();
  }
}

void Program::State::Gather() {
  std::size_t count = BoneForms_.size();
  for (std::size_t i = 1; i <= count; ++i) {
    if (static_cast<int>(i) != model::kSkull) IgnoringErrors([&] { Bone(static_cast<int>(i)).pMove(); });
  }
  count = BoneForms_.size();
  for (std::size_t i = 1; i <= count; ++i) {
    IgnoringErrors([&] {
      bone::frmMap& form = Bone(model::BoneOrder[i - 1]);
      if (!form.bx || !form.by) form.mMove();
    });
    IgnoringErrors([&] {
      toolkit_.Sleep(0);
      toolkit_.DoEvents();
    });
  }
  count = BoneForms_.size();
  for (std::size_t i = 1; i <= count; ++i) {
    IgnoringErrors([&] { Bone(static_cast<int>(i)).Window().BringToFront(); });
  }
}

void Program::State::ShowVersion() {
  // Loaded afresh for every showing; nothing of it survives the closing.
  toolkit_.ShowModalDialog(VersionDialogLayout());
}

void Program::State::Exit() {
  toolkit::BoneWindow& skull = SkullWindow();
  const std::string_view section = model::BoneNames[model::kSkull - 1];
  // Window positions are whole twips, so the general number form is the integer text. Both
  // values go into one replacement of the file.
  const model::IniValue values[] = {{section, "X", model::IntegerText(skull.Left())},
                                    {section, "Y", model::IntegerText(skull.Top())}};
  // Told before the end: the user may still note the place, or free it and save again.
  StoreOrTell(values);
  Shutdown();
}

}  // namespace app
