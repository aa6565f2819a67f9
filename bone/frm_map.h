#pragma once
// frmMap: the window of one bone, over the toolkit interface.

#include <cstdint>
#include <memory>

#include "toolkit/toolkit.h"

namespace bone {

class frmMap;

// What a bone window needs from the program around it.
class BoneWindowHost {
 public:
  virtual bool SetupMode() const = 0;
  // Pops up the program's menu from this bone; the chosen command runs inside the call.
  virtual void PopupMenuFrom(frmMap& bone) = 0;
  // Brings bones 1..20 to the front in that order: the skull ends in front.
  virtual void RestackBones() = 0;
  // The skull's window: every other bone's home is relative to it.
  virtual toolkit::BoneWindow& SkullWindow() = 0;
  // The end of a handler without error handling of its own: shows the failure in a message
  // box and ends the program.
  [[noreturn]] virtual void FailWithMessage(const char* message) = 0;

 protected:
  ~BoneWindowHost() = default;
};

// frmMap as designed: its client area, the label Lname (the mouse area, larger than any bone)
// and the marker KC, which starts outside every bone window.
inline constexpr toolkit::BoneWindowDesign kFrmMapDesign{
    {240, 1575, 4590, 2685},
    {-45, -30, 6600, 1875},
    {3465, 2355, 75, 75},
};

class frmMap final : public toolkit::BoneWindowEvents {
 public:
  frmMap(toolkit::Toolkit& toolkit, BoneWindowHost& host);
  frmMap(const frmMap&) = delete;
  frmMap& operator=(const frmMap&) = delete;
  ~frmMap();

  // Creates the platform window, hidden, with the design size and controls.
  void Load();
  // Closes and destroys the platform window; this object stays valid.
  void Unload();

  toolkit::BoneWindow& Window() { return *window_; }
  const toolkit::BoneWindow& Window() const { return *window_; }

  // The bone's offset from the skull in twips, set once at start-up.
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  // Arrival flags: set by mMove, cleared by pMove.
  bool bx = false;
  bool by = false;

  // Prepares the bone for going home: clears the arrival flags.
  void pMove();
  // Moves the bone to the skull's current place plus its offset and sets the arrival flags.
  void mMove();

  // Lets the user drag the window with the left button; returns after the release.
  void BeginDrag(std::uint16_t button);

  void OnMouseDown(std::uint16_t button, std::uint16_t shift, float x, float y) override;

 private:
  void HandleMouseDown(std::uint16_t button, std::uint16_t shift, float x, float y);

  toolkit::Toolkit& toolkit_;
  BoneWindowHost& host_;
  std::unique_ptr<toolkit::BoneWindow> window_;
};

}  // namespace bone
