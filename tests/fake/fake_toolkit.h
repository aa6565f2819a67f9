#pragma once
// A recording fake of the toolkit: every call is logged in order, and a test scripts what the
// user does (a drag, a menu choice, a press) while pending events are processed.
// EndProgram throws ProgramEnded, which unwinds to the test.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace fake {

// What a real window keeps of a place or size in twips: whole device pixels at its scale.
inline toolkit::Twips Kept(toolkit::Twips twips, int scale = 1) {
  return toolkit::ToTwips(toolkit::ToPixels(twips, scale), scale);
}

// Not a std::exception, so no handler of the program mistakes the end for a failure.
struct ProgramEnded {};

class FakeToolkit;

class FakeWindow final : public toolkit::BoneWindow {
 public:
  FakeWindow(FakeToolkit& toolkit, int id, toolkit::BoneWindowEvents& events, int scale)
      : toolkit_(toolkit), events_(events), id(id), scale(scale) {}

  toolkit::Twips Left() const override { return left; }
  toolkit::Twips Top() const override { return top; }
  toolkit::Twips Width() const override { return width; }
  toolkit::Twips Height() const override { return height; }
  toolkit::Twips ScaleWidth() const override { return width; }  // no border
  void SetLeft(toolkit::Twips value) override;
  void SetTop(toolkit::Twips value) override;
  void SetWidth(toolkit::Twips value) override;
  void SetHeight(toolkit::Twips value) override;
  void Move(toolkit::Twips newLeft, toolkit::Twips newTop) override;
  void Show() override;
  void BringToFront() override;
  bool SetRegion(std::unique_ptr<toolkit::Region> region) override;
  void SetPicture(const model::Picture& picture) override;
  void SetToolTip(std::string_view text) override;
  void MoveMouseArea(toolkit::Twips l, toolkit::Twips t, toolkit::Twips w, toolkit::Twips h) override;
  void MoveMarker(toolkit::Twips l, toolkit::Twips t) override;
  void BeginSystemMove() override;
  void Unload() override;

  // The user presses a mouse button in the bone's mouse area; while a modal dialog is open
  // the press does not reach the program.
  void Press(std::uint16_t button, std::uint16_t shift = 0, float x = 0, float y = 0);
  // The same at a pixel of the window: reported only inside the mouse area, in twips from its
  // corner, as a real window does.
  void PressAt(std::uint16_t button, std::uint16_t shift, int x, int y);

  FakeToolkit& toolkit_;
  toolkit::BoneWindowEvents& events_;
  const int id;  // creation order, 1..20
  const int scale;  // device pixels per picture pixel

  // Whole device pixels, in twips, as a real window keeps them.
  toolkit::Twips left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
  bool unloaded = false;
  std::string tooltip;
  toolkit::TwipsRect mouseArea;
  toolkit::TwipsRect marker;
  std::vector<model::RECT> region;  // device pixels: the outline's rectangles times the scale
  int pictureSlot = -1;
  // Makes Move fail, as a window that cannot be reached would.
  bool failMove = false;
};

class FakeToolkit final : public toolkit::Toolkit {
 public:
  FakeToolkit();

  // --- toolkit::Toolkit ---
  std::string CommandLine() override { return commandLine; }
  std::filesystem::path::string_type ProgramFolder() override { return programFolder.native(); }
  std::unique_ptr<toolkit::BoneWindow> CreateBoneWindow(const toolkit::BoneWindowDesign& design,
                                                       toolkit::BoneWindowEvents& events) override;
  std::unique_ptr<toolkit::Region> CreateRegion(model::OutlineBlock block) override;
  std::optional<std::size_t> PopupMenu(toolkit::BoneWindow& owner,
                                       std::span<const toolkit::MenuItem> items) override;
  void ShowModalDialog(const toolkit::DialogLayout& layout) override;
  void ShowMessage(std::string_view text, std::string_view caption) override;
  void DoEvents() override;
  void Sleep(unsigned milliseconds) override;
  toolkit::TwipsRect PrimaryScreen() override { return primary; }
  std::vector<toolkit::TwipsRect> Screens() override { return screens; }
  void SetPlatformUnloadHandler(std::function<void()> handler) override {
    platformUnload = std::move(handler);
  }
  [[noreturn]] void EndProgram() override;
  void SetScale(int scale) override;

  // --- what the test sets up ---
  std::string commandLine;
  std::filesystem::path programFolder;
  toolkit::TwipsRect primary{0, 0, 800 * 15, 600 * 15};
  std::vector<toolkit::TwipsRect> screens{primary};
  int displayScale = 1;  // the display's own scale, for windows when none is fixed
  bool failCreateRegion = false;
  int failSetRegionOf = 0;  // window id whose SetRegion is refused

  // --- what the user does ---
  // Runs inside every DoEvents call (which itself is logged first).
  std::function<void()> onDoEvents;
  // Chooses a menu item; nothing closes the menu without a choice.
  std::function<std::optional<std::size_t>(std::span<const toolkit::MenuItem>)> onPopupMenu;
  // Moves the window during a system move; by default it stays where it is.
  std::function<void(FakeWindow&)> onSystemMove;
  // Runs while the modal dialog is open.
  std::function<void()> onDialog;

  // --- what happened ---
  std::vector<std::string> log;
  std::vector<FakeWindow*> windows;  // creation order; owned by the program
  std::vector<int> zOrder;           // window ids from the back to the front
  std::vector<std::vector<toolkit::MenuItem>> menus;  // the items of every pop-up shown
  std::vector<toolkit::DialogLayout> dialogs;
  std::vector<std::pair<std::string, std::string>> messages;  // text, caption
  std::function<void()> platformUnload;
  int fixedScale = 0;  // what the program fixed with SetScale
  bool modalOpen = false;
  bool ended = false;

  FakeWindow& Window(int id) { return *windows.at(static_cast<std::size_t>(id - 1)); }
  // The entries of the log that start with prefix.
  std::vector<std::string> LogOf(std::string_view prefix) const;
};

// A chooser for onPopupMenu: the visible item with this caption.
std::function<std::optional<std::size_t>(std::span<const toolkit::MenuItem>)> Choose(
    std::string caption);

// The visible rows of a menu, as the user sees them.
std::vector<std::string> VisibleRows(std::span<const toolkit::MenuItem> items);

}  // namespace fake
