#include "toolkit/win32/bone_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "toolkit/twips.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/wide_text.h"

namespace toolkit::win32 {

namespace {

RECT PixelsOf(const TwipsRect& place, int scale) {
  return {ToPixels(place.left, scale), ToPixels(place.top, scale),
          ToPixels(place.left + place.width, scale), ToPixels(place.top + place.height, scale)};
}

// Where the pointer was when the message being handled was posted, screen pixels: a message's
// own coordinates are relative to where the window stood then.
POINT MessagePoint() {
  const DWORD at = GetMessagePos();
  return {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
}

}  // namespace

UniqueRegion Win32Region::At(int scale) const {
  // An RGNDATA block of the scaled rectangles, handed over with the identity transform: a
  // scaling transform would make the system build the region from polygons.
  std::vector<std::byte> block(sizeof(RGNDATAHEADER) + rects_.size() * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(block.data());
  data->rdh = {sizeof(RGNDATAHEADER), model::RDH_RECTANGLES, static_cast<DWORD>(rects_.size()),
               static_cast<DWORD>(rects_.size() * sizeof(RECT)), {}};
  auto* rects = reinterpret_cast<RECT*>(data->Buffer);
  RECT& bound = data->rdh.rcBound;
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    const model::RECT& r = rects_[i];
    rects[i] = {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
    if (i == 0) {
      bound = rects[i];
    } else {
      UnionRect(&bound, &bound, &rects[i]);
    }
  }
  return UniqueRegion(ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()), data));
}

Win32BoneWindow::Win32BoneWindow(const BoneWindowDesign& design, BoneWindowEvents& events,
                                 PictureBitmaps& bitmaps, ToolTips& toolTips, BoneList& bones,
                                 int fixedScale)
    : events_(events),
      bitmaps_(bitmaps),
      toolTips_(toolTips),
      bones_(bones),
      mouseArea_(design.mouseArea),
      marker_(design.marker),
      fixedScale_(fixedScale) {
  // No CS_DBLCLKS: a second quick press is a press like the first.
  RegisterClassOnce(kClassName, 0, LoadCursorW(nullptr, IDC_ARROW));
  // Made where the design puts it, at the system's scale; its own monitor then tells its scale.
  const RECT place = PixelsOf(design.place, ScaleOfDpi(SystemDpi(), fixedScale_));
  // WS_EX_NOACTIVATE: never the foreground window. Under Wine an activated unmanaged window
  // also becomes a window-manager window for good (listed, stacked below the others).
  if (!Create(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, place.left, place.top,
              place.right - place.left, place.bottom - place.top, nullptr)) {
    throw std::runtime_error("The bone window could not be created.");
  }
  scale_ = ScaleOfDpi(WindowDpi(Handle()), fixedScale_);
  hiddenRect_ = PixelsOf(design.place, scale_);
  bones_.push_back(this);
}

Win32BoneWindow::~Win32BoneWindow() {
  toolTips_.Remove(Handle());
  std::erase(bones_, this);
}

RECT Win32BoneWindow::WindowRect() const {
  // While hidden the window's geometry is ours alone; once shown the system may move it.
  if (!shown_) return hiddenRect_;
  RECT rect{};
  GetWindowRect(Handle(), &rect);
  return rect;
}

Twips Win32BoneWindow::Left() const { return ToTwips(WindowRect().left, scale_); }
Twips Win32BoneWindow::Top() const { return ToTwips(WindowRect().top, scale_); }
Twips Win32BoneWindow::Width() const {
  const RECT rect = WindowRect();
  return ToTwips(rect.right - rect.left, scale_);
}
Twips Win32BoneWindow::Height() const {
  const RECT rect = WindowRect();
  return ToTwips(rect.bottom - rect.top, scale_);
}
Twips Win32BoneWindow::ScaleWidth() const {
  // A borderless window's inner width is its width; while hidden only we know it.
  if (!shown_) return ToTwips(hiddenRect_.right - hiddenRect_.left, scale_);
  RECT client{};
  GetClientRect(Handle(), &client);
  return ToTwips(client.right - client.left, scale_);
}

// A hidden window only remembers its new place and size: Show applies them in one call.
void Win32BoneWindow::PlaceWindow(int x, int y) {
  if (!shown_) {
    OffsetRect(&hiddenRect_, x - hiddenRect_.left, y - hiddenRect_.top);
    return;
  }
  SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32BoneWindow::SizeWindow(int width, int height) {
  if (!shown_) {
    hiddenRect_.right = hiddenRect_.left + width;
    hiddenRect_.bottom = hiddenRect_.top + height;
    return;
  }
  SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32BoneWindow::SetLeft(Twips left) {
  PlaceWindow(ToPixels(left, scale_), WindowRect().top);
}
void Win32BoneWindow::SetTop(Twips top) { PlaceWindow(WindowRect().left, ToPixels(top, scale_)); }
void Win32BoneWindow::SetWidth(Twips width) {
  const RECT rect = WindowRect();
  SizeWindow(ToPixels(width, scale_), rect.bottom - rect.top);
}
void Win32BoneWindow::SetHeight(Twips height) {
  const RECT rect = WindowRect();
  SizeWindow(rect.right - rect.left, ToPixels(height, scale_));
}
void Win32BoneWindow::Move(Twips left, Twips top) {
  PlaceWindow(ToPixels(left, scale_), ToPixels(top, scale_));
}

// Shown without taking the focus from the window the user is working in; activating each of
// the 20 bones in turn would also cost a focus change per bone.
void Win32BoneWindow::Show() {
  if (shown_) {
    // Under Wine showing a visible window again still repositions it on the display.
    if (!IsWindowVisible(Handle())) ShowWindow(Handle(), SW_SHOWNA);
    return;
  }
  shown_ = true;
  // In front of the bones shown before it, where a window just made would stand. Shown where
  // it was made instead, it would stand below the hidden bones made after it, and Wine's X11
  // driver looks past each of those, one request to its server apiece, to stack it.
  const RECT& r = hiddenRect_;
  SetWindowPos(Handle(), HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Win32BoneWindow::BringToFront() {
  // A shown tip stands above the bones (it is topmost); under Wine a window then does not come
  // forward on the X display, only in Windows' own order.
  toolTips_.HideIfShown();
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool Win32BoneWindow::SetRegion(std::unique_ptr<Region> region) {
  // Every Region here is ours.
  outline_.reset(static_cast<Win32Region*>(region.release()));
  return ShapeWindow();
}

// The outline at the window's scale becomes its shape.
bool Win32BoneWindow::ShapeWindow() {
  UniqueRegion shape;
  if (outline_) {
    shape = outline_->At(scale_);
    if (!shape) return false;
  }
  if (!SetWindowRgn(Handle(), shape.Get(), TRUE)) return false;
  // From here on the system owns the region and deletes it with the window.
  shape.Release();
  return true;
}

void Win32BoneWindow::SetPicture(const model::Picture& picture) {
  picture_ = &picture;
  bitmap_ = bitmaps_.Of(picture, scale_);
  pictureSize_ = {picture.width * scale_, picture.height * scale_};
  // Not shown yet: the first show paints the whole window anyway.
  if (shown_) InvalidateRect(Handle(), nullptr, FALSE);
}

void Win32BoneWindow::Rescale(int scale, const RECT* suggested) {
  if (scale == scale_) return;
  const RECT rect = WindowRect();
  TwipsRect place{ToTwips(rect.left, scale_), ToTwips(rect.top, scale_),
                  ToTwips(rect.right - rect.left, scale_), ToTwips(rect.bottom - rect.top, scale_)};
  if (suggested != nullptr) {
    place.left = ToTwips(suggested->left, scale);
    place.top = ToTwips(suggested->top, scale);
  }
  scale_ = scale;
  const RECT now = PixelsOf(place, scale_);
  if (shown_) {
    SetWindowPos(Handle(), nullptr, now.left, now.top, now.right - now.left, now.bottom - now.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    hiddenRect_ = now;
  }
  // A refused shape keeps the old one: the bone stays usable, if cut at the old size.
  ShapeWindow();
  if (picture_) SetPicture(*picture_);
  toolTips_.Move(Handle(), MouseAreaPixels());
  InvalidateRect(Handle(), nullptr, FALSE);
}

RECT Win32BoneWindow::MouseAreaPixels() const { return PixelsOf(mouseArea_, scale_); }
RECT Win32BoneWindow::MarkerPixels() const { return PixelsOf(marker_, scale_); }

void Win32BoneWindow::SetToolTip(std::string_view text) {
  toolTips_.Set(Handle(), MouseAreaPixels(), text);
}

void Win32BoneWindow::MoveMouseArea(Twips left, Twips top, Twips width, Twips height) {
  mouseArea_ = {left, top, width, height};
  toolTips_.Move(Handle(), MouseAreaPixels());
}

void Win32BoneWindow::MoveMarker(Twips left, Twips top) {
  RECT old = MarkerPixels();
  marker_.left = left;
  marker_.top = top;
  RECT now = MarkerPixels();
  InvalidateRect(Handle(), &old, FALSE);
  InvalidateRect(Handle(), &now, FALSE);
}

// The window's own move rather than the system's title-bar move (WM_NCLBUTTONDOWN with
// HTCAPTION), which activates the window it moves. The window follows the pointer's messages
// while it has the mouse, and the move ends at the release.
void Win32BoneWindow::BeginSystemMove() {
  if (moving_) return;
  // Released already: the key state is the one of the press being handled.
  if (GetKeyState(VK_LBUTTON) >= 0) return;
  const RECT rect = WindowRect();
  moveStart_ = {rect.left, rect.top};
  moving_ = true;
  SetCapture(Handle());
  MSG message;
  while (moving_ && GetCapture() == Handle()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));  // for the message loop
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  moving_ = false;
  if (GetCapture() == Handle()) ReleaseCapture();
}

void Win32BoneWindow::Follow(POINT pointer) {
  PlaceWindow(moveStart_.x + pointer.x - pressAt_.x, moveStart_.y + pointer.y - pressAt_.y);
}

void Win32BoneWindow::EndMove() { moving_ = false; }

void Win32BoneWindow::Unload() {
  toolTips_.Remove(Handle());
  std::erase(bones_, this);
  Destroy();
}

LRESULT Win32BoneWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE) {
    toolTips_.Relay(Handle(), message, wParam, lParam);
  }
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // Paint covers the whole window
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      if (moving_) {
        if (wParam & MK_LBUTTON) {
          Follow(MessagePoint());
        } else {
          EndMove();  // the release went elsewhere
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (moving_) {
        Follow(MessagePoint());
        EndMove();
      }
      return 0;
    case WM_CAPTURECHANGED:
      EndMove();
      return 0;
    case WM_LBUTTONDOWN:
      pressAt_ = MessagePoint();
      OnButtonDown(kLeftButton, wParam, lParam);
      return 0;
    case WM_RBUTTONDOWN:
      OnButtonDown(kRightButton, wParam, lParam);
      return 0;
    case WM_MBUTTONDOWN:
      OnButtonDown(kMiddleButton, wParam, lParam);
      return 0;
    case WM_CLOSE:
      // A bone alone never closes (Alt+F4 on an active bone): the program ends as a whole.
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

void Win32BoneWindow::OnPaint() {
  PaintScope paint(Handle());
  Paint(paint.DC());
}

// The window moved to a monitor of another DPI, or the monitor's DPI changed. A fixed scale
// stays; otherwise the bone takes the monitor's scale. Outside a drag it keeps its place in
// twips, so the skeleton stays assembled when the scale of the whole desktop changes.
void Win32BoneWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  if (fixedScale_ > 0) return;
  Rescale(ScaleOfDpi(dpi, 0), moving_ ? &suggested : nullptr);
}

void Win32BoneWindow::Paint(HDC dc) const {
  RECT client{};
  GetClientRect(Handle(), &client);
  if (bitmap_) {
    UniqueDC memory(CreateCompatibleDC(dc));
    SelectionScope selected(memory.Get(), bitmap_);
    BitBlt(dc, 0, 0, pictureSize_.cx, pictureSize_.cy, memory.Get(), 0, 0, SRCCOPY);
  }
  // Beyond the picture (only while the window is larger than it): the form's background.
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  const RECT right{pictureSize_.cx, 0, client.right, client.bottom};
  const RECT below{0, pictureSize_.cy, std::min<LONG>(pictureSize_.cx, client.right),
                   client.bottom};
  if (!IsRectEmpty(&right)) FillRect(dc, &right, face);
  if (!IsRectEmpty(&below)) FillRect(dc, &below, face);

  // The marker: a red disc with the default border.
  const RECT marker = MarkerPixels();
  SelectionScope pen(dc, GetStockObject(DC_PEN));
  SelectionScope brush(dc, GetStockObject(DC_BRUSH));
  SetDCPenColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetDCBrushColor(dc, RGB(255, 0, 0));
  Ellipse(dc, marker.left, marker.top, marker.right, marker.bottom);
}

void Win32BoneWindow::OnButtonDown(std::uint16_t button, WPARAM keys, LPARAM point) {
  const Twips x = ToTwips(GET_X_LPARAM(point), scale_);
  const Twips y = ToTwips(GET_Y_LPARAM(point), scale_);
  if (x < mouseArea_.left || x >= mouseArea_.left + mouseArea_.width || y < mouseArea_.top ||
      y >= mouseArea_.top + mouseArea_.height) {
    return;  // outside the mouse area the window has no mouse handling
  }
  std::uint16_t shift = 0;
  if (keys & MK_SHIFT) shift |= kShiftMask;
  if (keys & MK_CONTROL) shift |= kCtrlMask;
  if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
  // The handler may run a whole command, even the shutdown that destroys this window: nothing
  // here touches the window after it.
  events_.OnMouseDown(button, shift, static_cast<float>(x - mouseArea_.left),
                      static_cast<float>(y - mouseArea_.top));
}

}  // namespace toolkit::win32
