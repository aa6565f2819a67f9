#pragma once
// A bone window: a borderless tool window without task-bar button, cut to its region, with
// the picture at its top-left corner, a transparent mouse area (tooltip and presses) and a red
// marker. It is never activated: a press, a drag or the menu leave the keyboard focus where the
// user has it.

#include <memory>
#include <vector>

#include "toolkit/toolkit.h"
#include "toolkit/win32/picture_bitmap.h"
#include "toolkit/win32/tool_tips.h"
#include "toolkit/win32/unique_handle.h"
#include "toolkit/win32/window.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

// An outline in picture pixels. The window makes the system's region of it at its own scale:
// the scale is the window's (its monitor's), known only once the region is set, and it changes
// when the window moves to a monitor of another DPI.
class Win32Region final : public Region {
 public:
  explicit Win32Region(std::vector<model::RECT> rects) : rects_(std::move(rects)) {}
  // The system's region with every rectangle times scale; null if the system refuses it.
  UniqueRegion At(int scale) const;

 private:
  std::vector<model::RECT> rects_;
};

class Win32BoneWindow;

// The bone windows that exist, so that a modal dialog can disable them.
using BoneList = std::vector<Win32BoneWindow*>;

class Win32BoneWindow final : public BoneWindow, private Window {
 public:
  static constexpr const wchar_t* kClassName = L"BoneWindow";

  // The window is in bones while it exists. fixedScale > 0 fixes its scale; 0 takes its
  // monitor's.
  Win32BoneWindow(const BoneWindowDesign& design, BoneWindowEvents& events,
                  PictureBitmaps& bitmaps, ToolTips& toolTips, BoneList& bones, int fixedScale);
  ~Win32BoneWindow() override;

  using Window::Handle;
  int Scale() const { return scale_; }
  // Where the window stands and how large it is, in device pixels (also while hidden).
  RECT WindowRect() const;

  Twips Left() const override;
  Twips Top() const override;
  Twips Width() const override;
  Twips Height() const override;
  Twips ScaleWidth() const override;

  void SetLeft(Twips left) override;
  void SetTop(Twips top) override;
  void SetWidth(Twips width) override;
  void SetHeight(Twips height) override;
  void Move(Twips left, Twips top) override;

  void Show() override;
  void BringToFront() override;

  bool SetRegion(std::unique_ptr<Region> region) override;
  void SetPicture(const model::Picture& picture) override;

  void SetToolTip(std::string_view text) override;
  void MoveMouseArea(Twips left, Twips top, Twips width, Twips height) override;
  void MoveMarker(Twips left, Twips top) override;

  void BeginSystemMove() override;
  void Unload() override;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint();
  void OnButtonDown(std::uint16_t button, WPARAM keys, LPARAM point);
  void Follow(POINT pointer);
  void EndMove();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void Paint(HDC dc) const;

  // Takes a new scale: picture, region and size, at the same place in twips (or, while the
  // user drags the bone, at the system's suggested place under the pointer).
  void Rescale(int scale, const RECT* suggested);
  bool ShapeWindow();
  void PlaceWindow(int x, int y);
  void SizeWindow(int width, int height);
  RECT MouseAreaPixels() const;
  RECT MarkerPixels() const;

  BoneWindowEvents& events_;
  PictureBitmaps& bitmaps_;
  ToolTips& toolTips_;
  BoneList& bones_;
  const model::Picture* picture_ = nullptr;
  HBITMAP bitmap_ = nullptr;  // owned by bitmaps_
  SIZE pictureSize_{};        // device pixels
  std::unique_ptr<Win32Region> outline_;
  TwipsRect mouseArea_;
  TwipsRect marker_;
  const int fixedScale_;
  int scale_ = 1;
  bool shown_ = false;
  RECT hiddenRect_{};  // the place and size to show the window with
  // The window's own move: where the press went down (screen pixels) and where the window
  // stood then; moving_ while it follows the pointer.
  POINT pressAt_{};
  POINT moveStart_{};
  bool moving_ = false;
};

}  // namespace toolkit::win32
