/*
 * Carries out the toolkit's calls in memory: windows keep their state in plain fields, and calls
 * that change or show something append a line to the toolkit's shared log. Each window holds a
 * reference to its toolkit, through which it also reaches the z-order, the modal flag and the
 * failure switches a test sets. Input runs the other way: PressAt turns a pixel into twips, Press
 * hands it to the program's event object, and the on... callbacks let a test act in the middle of
 * a call.
 */
#include "tests/fake/fake_toolkit.h"

#include <algorithm>

#include "model/picture.h"

namespace fake {

namespace {

std::string Id(int id) { return std::to_string(id); }

// Copies the rectangles out of the block for SetRegion to scale later; the byte count serves only
// its log entry.
class FakeRegion final : public toolkit::Region {
 public:
  explicit FakeRegion(model::OutlineBlock block) : bytes(block.bytes) {
    // Takes the header's count as it stands, so CreateRegion calls WellFormed before it makes one
    // of these.
    const std::uint32_t count = block.Header().nCount;
    rects.assign(block.Rects(), block.Rects() + count);
  }
  std::uint32_t bytes;
  std::vector<model::RECT> rects;
};

}  // namespace

void FakeWindow::Press(std::uint16_t button, std::uint16_t shift, float x, float y) {
  // A press during a dialog is dropped, not kept for when the dialog closes.
  if (toolkit_.modalOpen) return;
  events_.OnMouseDown(button, shift, x, y);
}

void FakeWindow::PressAt(std::uint16_t button, std::uint16_t shift, int x, int y) {
  const toolkit::Twips tx = toolkit::ToTwips(x, scale);
  const toolkit::Twips ty = toolkit::ToTwips(y, scale);
  // The right and bottom edges lie outside: with left 30 and width 60, tx 89 is reported as 59 and
  // tx 90 is ignored.
  if (unloaded || tx < mouseArea.left || tx >= mouseArea.left + mouseArea.width ||
      ty < mouseArea.top || ty >= mouseArea.top + mouseArea.height) {
    return;
  }
  Press(button, shift, static_cast<float>(tx - mouseArea.left),
        static_cast<float>(ty - mouseArea.top));
}

void FakeWindow::SetLeft(toolkit::Twips value) {
  // The field gets the value rounded to whole device pixels, while the log gets the value as
  // requested, so the two can differ.
  left = Kept(value, scale);
  toolkit_.log.push_back("left " + Id(id) + " " + std::to_string(value));
}
void FakeWindow::SetTop(toolkit::Twips value) {
  top = Kept(value, scale);
  toolkit_.log.push_back("top " + Id(id) + " " + std::to_string(value));
}
void FakeWindow::SetWidth(toolkit::Twips value) {
  width = Kept(value, scale);
  toolkit_.log.push_back("width " + Id(id) + " " + std::to_string(value));
}
void FakeWindow::SetHeight(toolkit::Twips value) {
  height = Kept(value, scale);
  toolkit_.log.push_back("height " + Id(id) + " " + std::to_string(value));
}
void FakeWindow::Move(toolkit::Twips newLeft, toolkit::Twips newTop) {
  // Thrown before anything changes, so a failed move leaves the position as it was and adds no log
  // entry.
  if (failMove) throw std::runtime_error("window cannot be moved");
  left = Kept(newLeft, scale);
  top = Kept(newTop, scale);
  toolkit_.log.push_back("move " + Id(id) + " " + std::to_string(newLeft) + " " +
                         std::to_string(newTop));
}
void FakeWindow::Show() {
  visible = true;
  toolkit_.log.push_back("show " + Id(id));
}
void FakeWindow::BringToFront() {
  // Removing the id first keeps it in the list once, however often the window is raised.
  std::erase(toolkit_.zOrder, id);
  toolkit_.zOrder.push_back(id);
  toolkit_.log.push_back("front " + Id(id));
}
bool FakeWindow::SetRegion(std::unique_ptr<toolkit::Region> newRegion) {
  // The region must be one that CreateRegion made, and not null, because the cast's result is used
  // without a check.
  auto* fakeRegion = dynamic_cast<FakeRegion*>(newRegion.get());
  toolkit_.log.push_back("region " + Id(id) + " " + std::to_string(fakeRegion->bytes));
  // A refused call is still logged and leaves the earlier region in place. Ids start at 1, so the
  // default of 0 refuses no window.
  if (toolkit_.failSetRegionOf == id) return false;
  region.clear();
  for (const model::RECT& r : fakeRegion->rects) {
    // At scale 2, a rectangle 2, 3, 5, 7 becomes 4, 6, 10, 14.
    region.push_back({r.left * scale, r.top * scale, r.right * scale, r.bottom * scale});
  }
  return true;
}
void FakeWindow::SetPicture(const model::Picture& picture) {
  pictureSlot = -1;
  for (int slot = 0; slot < 20; ++slot) {
    // Pictures are told apart by address, not by content, so a copy of a bone picture is logged as
    // -1.
    if (&model::BonePicture(slot) == &picture) pictureSlot = slot;
  }
  toolkit_.log.push_back("picture " + Id(id) + " " + std::to_string(pictureSlot));
}
void FakeWindow::SetToolTip(std::string_view text) {
  tooltip = text;
  toolkit_.log.push_back("tooltip " + Id(id) + " " + tooltip);
}
void FakeWindow::MoveMouseArea(toolkit::Twips l, toolkit::Twips t, toolkit::Twips w, toolkit::Twips h) {
  mouseArea = {Kept(l, scale), Kept(t, scale), Kept(w, scale), Kept(h, scale)};
  toolkit_.log.push_back("mousearea " + Id(id));
}
void FakeWindow::MoveMarker(toolkit::Twips l, toolkit::Twips t) {
  marker.left = Kept(l, scale);
  marker.top = Kept(t, scale);
  toolkit_.log.push_back("marker " + Id(id) + " " + std::to_string(l) + " " + std::to_string(t));
}
void FakeWindow::BeginSystemMove() {
  // Logged before the callback, so whatever the callback causes follows this entry.
  toolkit_.log.push_back("systemmove " + Id(id));
  if (toolkit_.onSystemMove) toolkit_.onSystemMove(*this);
}
// The window's entry in the toolkit's windows list stays, because Window looks windows up by id
// minus one.
void FakeWindow::Unload() {
  unloaded = true;
  visible = false;
  std::erase(toolkit_.zOrder, id);
  toolkit_.log.push_back("unload " + Id(id));
}

FakeToolkit::FakeToolkit() = default;

std::unique_ptr<toolkit::BoneWindow> FakeToolkit::CreateBoneWindow(
    const toolkit::BoneWindowDesign& design, toolkit::BoneWindowEvents& events) {
  // A scale fixed by the program wins over the display's. A window's scale is const, so a later
  // SetScale affects only windows created after it.
  const int s = fixedScale > 0 ? fixedScale : displayScale;
  auto window =
      std::make_unique<FakeWindow>(*this, static_cast<int>(windows.size()) + 1, events, s);
  window->left = Kept(design.place.left, s);
  window->top = Kept(design.place.top, s);
  window->width = Kept(design.place.width, s);
  window->height = Kept(design.place.height, s);
  window->mouseArea = {Kept(design.mouseArea.left, s), Kept(design.mouseArea.top, s),
                       Kept(design.mouseArea.width, s), Kept(design.mouseArea.height, s)};
  window->marker = {Kept(design.marker.left, s), Kept(design.marker.top, s),
                    Kept(design.marker.width, s), Kept(design.marker.height, s)};
  // Only a plain pointer is kept here; the caller owns the window.
  windows.push_back(window.get());
  zOrder.push_back(window->id);
  log.push_back("create " + Id(window->id));
  return window;
}

std::unique_ptr<toolkit::Region> FakeToolkit::CreateRegion(model::OutlineBlock block) {
  if (failCreateRegion) return nullptr;
  if (!block.WellFormed()) return nullptr;  // what the platforms refuse
  return std::make_unique<FakeRegion>(block);
}

std::optional<std::size_t> FakeToolkit::PopupMenu(toolkit::BoneWindow& owner,
                                                  std::span<const toolkit::MenuItem> items) {
  log.push_back("popup " + Id(dynamic_cast<FakeWindow&>(owner).id));
  // The span only views the caller's items, so they are copied for the test to inspect later.
  menus.emplace_back(items.begin(), items.end());
  if (!onPopupMenu) return std::nullopt;
  return onPopupMenu(items);
}

void FakeToolkit::ShowModalDialog(const toolkit::DialogLayout& layout) {
  log.push_back("dialog");
  dialogs.push_back(layout);
  // The flag is up only around the callback, which is how presses made from onDialog come to be
  // ignored.
  modalOpen = true;
  if (onDialog) onDialog();
  modalOpen = false;
  log.push_back("dialog closed");
}

void FakeToolkit::ShowMessage(std::string_view text, std::string_view caption) {
  log.push_back("message " + std::string(text));
  messages.emplace_back(text, caption);
}

void FakeToolkit::DoEvents() {
  log.push_back("doevents");
  if (onDoEvents) onDoEvents();
}

void FakeToolkit::Sleep(unsigned milliseconds) {
  // Returns at once; only the requested time is recorded.
  log.push_back("sleep " + std::to_string(milliseconds));
}

void FakeToolkit::SetScale(int scale) {
  fixedScale = scale;
  log.push_back("scale " + std::to_string(scale));
}

void FakeToolkit::EndProgram() {
  // Set and logged before the throw, so a test can check both after the unwinding.
  ended = true;
  log.push_back("end");
  throw ProgramEnded{};
}

std::vector<std::string> FakeToolkit::LogOf(std::string_view prefix) const {
  std::vector<std::string> entries;
  for (const std::string& entry : log) {
    // A plain text match: "move 1" also finds the entries of window 12, while "move 1 " with the
    // space does not.
    if (entry.starts_with(prefix)) entries.push_back(entry);
  }
  return entries;
}

std::function<std::optional<std::size_t>(std::span<const toolkit::MenuItem>)> Choose(
    std::string caption) {
  return [caption](std::span<const toolkit::MenuItem> items) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < items.size(); ++i) {
      // The index counts hidden items too: with a hidden first item and the wanted one second, the
      // result is 1. Of several visible matches the first wins.
      if (items[i].visible && items[i].caption == caption) return i;
    }
    return std::nullopt;
  };
}

std::vector<std::string> VisibleRows(std::span<const toolkit::MenuItem> items) {
  std::vector<std::string> rows;
  for (const toolkit::MenuItem& item : items) {
    if (item.visible) rows.push_back(item.caption);
  }
  return rows;
}

}  // namespace fake
