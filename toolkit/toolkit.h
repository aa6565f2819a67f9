#pragma once
// The one seam to the platform: the windows, menu, dialogs and events the program works with.
// Positions and sizes are in twips (15 to the pixel at scale 1); each implementation converts
// with the helpers of twips.h at the window's whole-number scale, so the same twips stand at
// the same place relative to the skeleton at every display scale. No platform type crosses
// this interface.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/outline_record.h"
#include "model/picture.h"
#include "toolkit/twips.h"

namespace toolkit {

// Mouse button codes and shift-state bits, as the bone window's handler receives them.
inline constexpr std::uint16_t kLeftButton = 1;
inline constexpr std::uint16_t kRightButton = 2;
inline constexpr std::uint16_t kMiddleButton = 4;
inline constexpr std::uint16_t kShiftMask = 1;
inline constexpr std::uint16_t kCtrlMask = 2;
inline constexpr std::uint16_t kAltMask = 4;

struct TwipsRect {
  Twips left = 0;
  Twips top = 0;
  Twips width = 0;
  Twips height = 0;
  friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// What a bone window reports to the program: a mouse press in its mouse area.
class BoneWindowEvents {
 public:
  // button: 1 left, 2 right, 4 middle; shift: bits 1 Shift, 2 Ctrl, 4 Alt;
  // x, y: twips from the mouse area's top-left corner.
  virtual void OnMouseDown(std::uint16_t button, std::uint16_t shift, float x, float y) = 0;

 protected:
  ~BoneWindowEvents() = default;
};

// A window shape made from an outline block, in the picture's pixels; owned by the window
// once set, which scales it with its picture (and again whenever its scale changes).
class Region {
 public:
  virtual ~Region() = default;
};

// How a new bone window stands before the program prepares it, window coordinates for the
// parts inside it.
struct BoneWindowDesign {
  TwipsRect place;      // on the screen
  TwipsRect mouseArea;  // transparent: takes the presses and shows the tooltip
  TwipsRect marker;     // a red disc; may start outside the window
};

// A borderless top-level window without task-bar button, showing a picture at its top-left
// corner, with a transparent mouse area (tooltip, presses) and a red marker. Created hidden as
// designed. At scale s every picture pixel is an s x s block of device pixels, never smoothed,
// and the region's rectangles are s times theirs.
class BoneWindow {
 public:
  virtual ~BoneWindow() = default;

  virtual Twips Left() const = 0;
  virtual Twips Top() const = 0;
  virtual Twips Width() const = 0;
  virtual Twips Height() const = 0;
  virtual Twips ScaleWidth() const = 0;  // inner width

  virtual void SetLeft(Twips left) = 0;
  virtual void SetTop(Twips top) = 0;
  virtual void SetWidth(Twips width) = 0;
  virtual void SetHeight(Twips height) = 0;
  // Moves the window, keeping its size.
  virtual void Move(Twips left, Twips top) = 0;

  virtual void Show() = 0;
  // To the front of the z-order (in front of other programs' windows too).
  virtual void BringToFront() = 0;

  // Makes the region the window's shape; false if the platform refused it.
  virtual bool SetRegion(std::unique_ptr<Region> region) = 0;
  virtual void SetPicture(const model::Picture& picture) = 0;

  // The text shown while the pointer rests on the mouse area.
  virtual void SetToolTip(std::string_view text) = 0;
  virtual void MoveMouseArea(Twips left, Twips top, Twips width, Twips height) = 0;
  // Puts the marker's top-left corner at (left, top), window coordinates.
  virtual void MoveMarker(Twips left, Twips top) = 0;

  // The user's drag: the window follows the pointer while the left button is held, and the
  // call returns once it is released.
  virtual void BeginSystemMove() = 0;

  // Closes and destroys the window. Safe while this window's own handler is running: the
  // window object stays valid until it is destroyed by its owner.
  virtual void Unload() = 0;
};

// One row of a pop-up menu. A caption of "-" is a separator.
struct MenuItem {
  std::string caption;
  bool visible = true;
};

struct DialogFont {
  std::string face;  // empty: the dialog's default font
  double points = 9.0;
  bool bold = false;
  bool japaneseCharset = false;
};

struct DialogLabel {
  TwipsRect place;
  std::string text;
  DialogFont font;
};

struct DialogLine {
  Twips x1, y1, x2, y2;
  std::optional<std::uint32_t> rgb;  // 0xRRGGBB; nothing: the default line colour
  int width = 1;                     // pixels
};

// A fixed modal dialog, centred on the screen, fixed frame with close button, no minimize or
// maximize, no task-bar button. Enter and the OK button and the close button close it; Esc
// does not.
struct DialogLayout {
  std::string caption;
  Twips clientWidth = 0;
  Twips clientHeight = 0;
  TwipsRect icon;  // where the program's icon is drawn
  std::vector<DialogLabel> labels;
  std::vector<DialogLine> lines;
  TwipsRect okButton;
  std::string okCaption;
};

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // Everything after the program's own name on its command line.
  virtual std::string CommandLine() = 0;
  // The folder of the program's executable, in the system's own text (bytes on POSIX, UTF-16
  // on Windows), as the platform's file functions take it.
  virtual std::filesystem::path::string_type ProgramFolder() = 0;

  virtual std::unique_ptr<BoneWindow> CreateBoneWindow(const BoneWindowDesign& design,
                                                       BoneWindowEvents& events) = 0;
  // A region from a complete RGNDATA block; null if the platform refused it.
  virtual std::unique_ptr<Region> CreateRegion(model::OutlineBlock block) = 0;

  // Pops up the menu at the pointer from the window; the index of the chosen item, or nothing.
  virtual std::optional<std::size_t> PopupMenu(BoneWindow& owner,
                                               std::span<const MenuItem> items) = 0;
  // Shows the dialog modally; returns when it has been closed. No bone window reports a press
  // meanwhile.
  virtual void ShowModalDialog(const DialogLayout& layout) = 0;
  // A message box with an OK button and no icon.
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;

  virtual void DoEvents() = 0;
  virtual void Sleep(unsigned milliseconds) = 0;

  // The primary screen's area on the desktop; not always at 0, 0.
  virtual TwipsRect PrimaryScreen() = 0;
  // Every screen's area on the desktop.
  virtual std::vector<TwipsRect> Screens() = 0;

  // Fixes the bones' scale (1 or more) for the windows created afterwards and for the
  // screens' sizes in twips; 0 (the default) takes each display's own.
  virtual void SetScale(int scale) = 0;

  // The handler the platform runs when it ends the program itself (session end, a signal):
  // the same end of the program as Exit's, but nothing is saved.
  virtual void SetPlatformUnloadHandler(std::function<void()> handler) = 0;

  // Ends the program at once; never returns.
  [[noreturn]] virtual void EndProgram() = 0;
};

}  // namespace toolkit
