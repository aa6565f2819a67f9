// Main: the start-up sequence.
#include <algorithm>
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

namespace app {

namespace {

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

std::string OutOfRangeMessage(const std::filesystem::path& folder, std::string_view section,
                              std::string_view key) {
  return "設定ファイル " + PathText(model::IniPath(folder)) + " の [" + std::string(section) +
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
std::int32_t NearestInside(std::int32_t start, std::int32_t length, std::int32_t low,
                           std::int32_t room) {
  const std::int64_t high = std::int64_t{low} + room - length;
  if (high < low) return low;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(start, low, high));
}

}  // namespace

std::int32_t Program::State::ReadNumber(std::string_view section, std::string_view key) {
  const std::optional<std::int32_t> value =
      model::NumberValue(model::ReadIni(settings_, section, key));
  if (!value) throw std::overflow_error(OutOfRangeMessage(settingsFolder_, section, key));
  return *value;
}

// A skull stored wholly outside every screen would leave no bone to right-click, and so no way
// to gather or to exit: it is brought to the nearest place wholly on the primary screen.
// A skull partly on a screen stays exactly where it was stored.
void Program::State::KeepSkullOnScreen(std::int32_t& skullX, std::int32_t& skullY,
                                       const bone::frmMap& skull) {
  const toolkit::TwipsRect window{skullX, skullY, skull.Window().Width(), skull.Window().Height()};
  const toolkit::TwipsRect primary = toolkit_.PrimaryScreen();
  std::vector<toolkit::TwipsRect> screens = toolkit_.Screens();
  if (screens.empty()) screens.push_back(primary);
  if (std::any_of(screens.begin(), screens.end(),
                  [&](const toolkit::TwipsRect& screen) { return Overlaps(window, screen); })) {
    return;
  }
  skullX = NearestInside(skullX, window.width, primary.left, primary.width);
  skullY = NearestInside(skullY, window.height, primary.top, primary.height);
}

void Program::State::Main() {
  // Setup mode first: any command-line text at all.
  setupMode_ = !toolkit_.CommandLine().empty();
  if (setupMode_) Menu().SetVisible(MenuItemId::mSave, true);
  // Decided once, before the first read: it may seed the user's settings from the shipped pose.
  model::SettingsPlace place = model::SettingsFolder(toolkit_.ProgramFolder());
  settingsFolder_ = std::move(place.folder);
  savesSettings_ = place.saves;

  // BoneNames, BoneOrder and IniName are constant data of the program.
  model::LoadRegionData();

  // One read of the file serves every value start-up reads.
  settings_ = model::ReadIniFile(settingsFolder_);
  const std::string_view skullSection = model::BoneNames[model::kSkull - 1];
  std::int32_t skullX = ReadNumber(skullSection, "X");
  std::int32_t skullY = ReadNumber(skullSection, "Y");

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

    model::SetBoneSize(k, window);
    bone::ApplyRegion(k, form, toolkit_);
    bone::SetBonePicture(k, form, pictures_);

    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    if (b == model::kSkull) {
      KeepSkullOnScreen(skullX, skullY, form);
    } else {
      offsetX = ReadNumber(name, "X");
      offsetY = ReadNumber(name, "Y");
    }
    form.offsetX = offsetX;
    form.offsetY = offsetY;

    const std::optional<std::int32_t> left = Place(skullX, offsetX);
    if (!left) throw std::overflow_error(OutOfRangeMessage(settingsFolder_, name, "X"));
    window.SetLeft(*left);
    const std::optional<std::int32_t> top = Place(skullY, offsetY);
    if (!top) throw std::overflow_error(OutOfRangeMessage(settingsFolder_, name, "Y"));
    window.SetTop(*top);

    window.SetLabelToolTip(name);
    window.MoveLabel(0, 0, window.ScaleWidth(), window.Height());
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
