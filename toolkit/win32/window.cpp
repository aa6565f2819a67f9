#include "toolkit/win32/window.h"

#include <exception>

#include "toolkit/win32/fatal_error.h"

namespace toolkit::win32 {

namespace {
HINSTANCE ThisModule() { return GetModuleHandleW(nullptr); }
}  // namespace

Window::~Window() { Destroy(); }

void Window::RegisterClassOnce(const wchar_t* className, UINT style, HCURSOR cursor) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(ThisModule(), className, &existing)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = style;
  windowClass.lpfnWndProc = &Window::WindowProcedure;
  windowClass.hInstance = ThisModule();
  windowClass.hCursor = cursor;
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);
}

bool Window::Create(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style,
                    int x, int y, int width, int height, HWND owner) {
  // WM_NCCREATE stores the handle in window_; CreateWindowEx's result is the same handle.
  return CreateWindowExW(exStyle, className, text, style, x, y, width, height, owner, nullptr,
                         ThisModule(), this) != nullptr;
}

void Window::Destroy() {
  if (!window_) return;
  // Messages sent during the destruction go to the default procedure, not to a half-gone object.
  SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, 0);
  window_.Reset();
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(Handle(), message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_.Reset(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcW(window, message, wParam, lParam);

  if (message == WM_NCDESTROY) {
    // Destroyed by the system or by a DestroyWindow elsewhere: nothing left to own.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_.Release();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // An exception must not unwind through the system's frames.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (const std::exception& failure) {
    FailAndEnd(failure.what());
  } catch (...) {
    FailAndEnd("Unexpected error.");
  }
}

}  // namespace toolkit::win32
