#pragma once
// The bone window on Qt: a borderless, masked top-level widget that draws its picture at its
// whole-number scale (every picture pixel an s x s block), with a transparent mouse area
// (tooltip, presses) and the marker. Qt's own scaling is off: geometry is in device pixels.
// It never takes the keyboard focus, and it moves itself with the pointer.

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>

#include "toolkit/toolkit.h"

class QEventLoop;

namespace toolkit::qt {

class BoneWidget final : public QWidget {
 public:
  BoneWidget(const BoneWindowDesign& design, BoneWindowEvents& events, int scale);
  ~BoneWidget() override;

  int Scale() const { return scale_; }

  // Pixels of the window; presses outside it are not reported, the tooltip shows inside it.
  void SetMouseArea(QRect area) { mouseArea_ = area; }
  QRect MouseArea() const { return mouseArea_; }
  void SetToolTipText(QString text) { toolTip_ = std::move(text); }
  QString ToolTipText() const { return toolTip_; }
  void SetPicture(QImage picture);
  // Top-left corner of the marker, in pixels of the window.
  void MoveMarker(QPoint topLeft);
  QPoint Marker() const { return marker_; }

  // Moves the window's top-left corner there, in screen pixels.
  void MoveTo(QPoint topLeft);
  // The window's size, fixed: its smallest and largest are this size too.
  void SetSize(QSize size);
  // The move with the pointer; returns at the left button's release, the window where the
  // pointer put it.
  void RunMove();
  // Shows the window; the first time, returns once it has been drawn on the screen (the window
  // manager has mapped it), so that bringing it to the front comes after the window manager's
  // own stacking of a new window.
  void ShowMapped();
  // The program no longer listens: the window is being unloaded.
  void Detach() { events_ = nullptr; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Follow(QPoint pointer);
  void EndMove();

  BoneWindowEvents* events_;
  const int scale_;
  QRect mouseArea_;
  QString toolTip_;
  QImage picture_;
  QPoint marker_;
  QPoint pressGlobal_;  // where the last press went down, screen pixels
  QPoint moveStart_;    // the window's place when the move began
  QEventLoop* moveLoop_ = nullptr;  // while the window follows the pointer
  QEventLoop* mapWait_ = nullptr;   // while ShowMapped waits for the first paint
  QRect asked_;  // the place and size the program gave the window, screen pixels
};

// Brings every shown bone to the front again, in the order the program last brought them there
// (the last one in front): after the desktop put another window over them on its own (when a
// dialog closed, on a switch of workspace, when a window manager started after the program).
void RestackBones();

// An outline in picture pixels; the window scales it to its own scale.
class QtRegion final : public Region {
 public:
  explicit QtRegion(QRegion region) : region(std::move(region)) {}
  QRegion region;
};

// Every rectangle of the region times scale.
QRegion Scaled(const QRegion& region, int scale);

// A region from an RGNDATA block of rectangles; nothing if the block is malformed, as
// ExtCreateRegion refuses it.
std::unique_ptr<QtRegion> RegionFromBlock(model::OutlineBlock block);

// The picture's palette indices as an RGB image, every pixel a scale x scale block.
QImage ImageOf(const model::Picture& picture, int scale = 1);

// The BoneWindow the program holds. The widget may outlive it by a turn of the event loop
// when the window is unloaded from inside its own mouse handler.
class QtBoneWindow final : public BoneWindow {
 public:
  // scale: device pixels per picture pixel, fixed for the window's life.
  QtBoneWindow(const BoneWindowDesign& design, BoneWindowEvents& events, int scale = 1);
  ~QtBoneWindow() override;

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

  // For tests of the toolkit: the widget, or null once unloaded.
  BoneWidget* Widget() const { return widget_.data(); }

 private:
  const int scale_;
  QPointer<BoneWidget> widget_;
  // Kept after unloading, so the program can still read where the window stood.
  QRect lastGeometry_;
};

}  // namespace toolkit::qt
