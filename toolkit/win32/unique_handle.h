#pragma once
// Owners for Win32 handles: one small RAII type per kind, non-copyable, movable.

#include <utility>

#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

template <typename Handle, typename Traits>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  // Gives up ownership, for a handle that the system takes over.
  Handle Release() { return std::exchange(handle_, nullptr); }

  void Reset(Handle handle = nullptr) {
    if (handle_) Traits::Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

struct WindowTraits {
  static void Close(HWND window) { DestroyWindow(window); }
};
struct GdiObjectTraits {
  static void Close(HGDIOBJ object) { DeleteObject(object); }
};
struct MemoryDCTraits {
  static void Close(HDC dc) { DeleteDC(dc); }
};
struct MenuTraits {
  static void Close(HMENU menu) { DestroyMenu(menu); }
};
struct IconTraits {
  static void Close(HICON icon) { DestroyIcon(icon); }
};

using UniqueWindow = UniqueHandle<HWND, WindowTraits>;
using UniqueBitmap = UniqueHandle<HBITMAP, GdiObjectTraits>;
using UniqueRegion = UniqueHandle<HRGN, GdiObjectTraits>;
using UniqueFont = UniqueHandle<HFONT, GdiObjectTraits>;
using UniquePen = UniqueHandle<HPEN, GdiObjectTraits>;
using UniqueDC = UniqueHandle<HDC, MemoryDCTraits>;  // from CreateCompatibleDC
using UniqueMenu = UniqueHandle<HMENU, MenuTraits>;
using UniqueIcon = UniqueHandle<HICON, IconTraits>;  // from LoadImage without LR_SHARED

// Selects a GDI object into a device context for the scope and puts the old one back.
class SelectionScope {
 public:
  SelectionScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;
  ~SelectionScope() { SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// GetDC .. ReleaseDC: the device context of a window, or of the screen for none.
class WindowDCScope {
 public:
  explicit WindowDCScope(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDCScope(const WindowDCScope&) = delete;
  WindowDCScope& operator=(const WindowDCScope&) = delete;
  ~WindowDCScope() {
    if (dc_) ReleaseDC(window_, dc_);
  }

  HDC DC() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint .. EndPaint.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }

  HDC DC() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

}  // namespace toolkit::win32
