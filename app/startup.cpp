// Main: the start-up sequence.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/program_state.h"
#include "model/bone_catalogue.h"
#include "model/number_rule.h"
#include "model/position_file.h"
#include "model/region_table.h"
#include "model/scale_setting.h"

namespace app {

namespace {

std::string OutOfRangeMessage(const model::Path& folder, std::string_view section,
                              std::string_view key) {
  return "設定ファイル " + model::PathText(model::IniPath(folder)) + " の [" + std::string(section) +
         "] " + std::string(key) + " の値が範囲外です。";
}

// skull + offset as a signed 32-bit position; nothing when the sum leaves that range.
std::optional<std::int32_t> Place(std::int32_t skull, std::int32_t offset) {
  const std::int64_t sum = std::int64_t{skull} + offset;
  if (sum < std::numeric_limits<std::int32_t>::min() ||
      sum > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(sum);
}

bool Overlaps(const toolkit::TwipsRect& a, const toolkit::TwipsRect& b) {
  return std::int64_t{a.left} < std::int64_t{b.left} + b.width &&
         std::int64_t{b.left} < std::int64_t{a.left} + a.width &&
         std::int64_t{a.top} < std::int64_t{b.top} + b.height &&
         std::int64_t{b.top} < std::int64_t{a.top} + a.height;
}

// The nearest start of [start, start + length) inside [low, low + room); the low edge when it
// does not fit.
std::int64_t NearestInside(std::int64_t start, std::int64_t length, std::int64_t low,
                           std::int64_t room) {
  const std::int64_t high = low + room - length;
  if (high < low) return low;
  return std::clamp(start, low, high);
}

// Offsets far outside the screen could carry a recovered skull past the 32-bit range; the sums
// that place the bones then report it.
std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t Program::State::ReadNumber(std::string_view section, std::string_view key) {
  const std::optional<std::int32_t> value =
      model::NumberValue(model::ReadIni(settings_, section, key));
  if (!value) throw std::overflow_error(OutOfRangeMessage(settingsFolder_, section, key));
  return *value;
}

// A skull stored wholly outside every screen would leave no bone to right-click, and so no way
// to gather or to exit: the whole figure (the box of every bone at its offset from the skull)
// is brought to the nearest place on the primary screen, its offsets kept. A figure larger than
// the screen has its top-left corner on the screen. A skull partly on a screen stays exactly
// where it was stored.
void Program::State::KeepFigureOnScreen(std::int32_t& skullX, std::int32_t& skullY,
                                        std::span<const Offset> offsets) {
  const toolkit::TwipsRect primary = toolkit_.PrimaryScreen();
  std::vector<toolkit::TwipsRect> screens = toolkit_.Screens();
  if (screens.empty()) screens.push_back(primary);
  const model::BoneSize* skullSize = model::BoneSizeOf(model::kSkull - 1);
  const toolkit::TwipsRect skull{skullX, skullY, skullSize->width, skullSize->height};
  if (std::any_of(screens.begin(), screens.end(),
                  [&](const toolkit::TwipsRect& screen) { return Overlaps(skull, screen); })) {
    return;
  }
  // The figure's box, relative to the skull's corner.
  std::int64_t left = 0, top = 0, right = skull.width, bottom = skull.height;
  for (int b = 1; b <= model::kBoneCount; ++b) {
    const model::BoneSize* size = model::BoneSizeOf(b - 1);
    const Offset& offset = offsets[static_cast<std::size_t>(b - 1)];
    left = std::min<std::int64_t>(left, offset.x);
    top = std::min<std::int64_t>(top, offset.y);
    right = std::max<std::int64_t>(right, std::int64_t{offset.x} + size->width);
    bottom = std::max<std::int64_t>(bottom, std::int64_t{offset.y} + size->height);
  }
  skullX = Saturated(NearestInside(skullX + left, right - left, primary.left, primary.width) - left);
  skullY = Saturated(NearestInside(skullY + top, bottom - top, primary.top, primary.height) - top);
}

void Program::State::Main() {
  // Setup mode first: any command-line text at all.
  setupMode_ = !toolkit_.CommandLine().empty();
  if (setupMode_) Menu().SetVisible(MenuItemId::mSave, true);
  // Decided once, before the first read: it may seed the user's settings from the shipped pose.
  model::SettingsPlace place = model::SettingsFolder(toolkit_.ProgramFolder());
  settingsFolder_ = std::move(place.folder);
  savesSettings_ = place.saves;
  savesTried_ = std::move(place.tried);

  // One read of the file serves every value start-up reads.
  settings_ = model::ReadIniFile(settingsFolder_);
  // Before any window or screen size: the user's own scale, if the file fixes one.
  toolkit_.SetScale(model::ReadScaleSetting(settings_));

  // BoneNames, BoneOrder, IniName and RegionTable are constant data of the program.
  const std::string_view skullSection = model::BoneNames[model::kSkull - 1];
  std::int32_t skullX = ReadNumber(skullSection, "X");
  std::int32_t skullY = ReadNumber(skullSection, "Y");

  // Every offset before the first bone is placed: a skull off every screen brings the whole
  // figure back. In BoneOrder, so that the first number out of range is the one reported.
  std::array<Offset, model::kBoneCount> offsets{};
  for (const int b : model::BoneOrder) {
    if (b == model::kSkull) continue;
    const std::string_view name = model::BoneNames[static_cast<std::size_t>(b - 1)];
    offsets[static_cast<std::size_t>(b - 1)] = {ReadNumber(name, "X"), ReadNumber(name, "Y")};
  }
  KeepFigureOnScreen(skullX, skullY, offsets);

  for (int i = 0; i < model::kBoneCount; ++i) {
    BoneForms_.push_back(std::make_unique<bone::frmMap>(toolkit_, *this));
    BoneForms_.back()->Load();
  }

  // The skull comes first in BoneOrder: sized, shaped and placed first, shown last.
  for (const int b : model::BoneOrder) {
    const int k = b - 1;
    bone::frmMap& form = Bone(b);
    toolkit::BoneWindow& window = form.Window();
    const std::string_view name = model::BoneNames[static_cast<std::size_t>(k)];

    bone::PrepareBone(k, form, toolkit_);

    // The skull's offset is 0: its section is its absolute place.
    const auto [offsetX, offsetY] = offsets[static_cast<std::size_t>(k)];
    form.offsetX = offsetX;
    form.offsetY = offsetY;

    const std::optional<std::int32_t> left = Place(skullX, offsetX);
    if (!left) throw std::overflow_error(OutOfRangeMessage(settingsFolder_, name, "X"));
    window.SetLeft(*left);
    const std::optional<std::int32_t> top = Place(skullY, offsetY);
    if (!top) throw std::overflow_error(OutOfRangeMessage(settingsFolder_, name, "Y"));
    window.SetTop(*top);

    if (b != model::kSkull) window.Show();
    toolkit_.DoEvents();
  }

  const std::size_t count = BoneForms_.size();
  for (std::size_t p = 1; p <= count; ++p) {
    toolkit::BoneWindow& window = BoneForms_[p - 1]->Window();
    window.Show();
    window.BringToFront();
  }
  settings_ = {};  // the file is read only at start-up
  started_ = true;
}

}  // namespace app
