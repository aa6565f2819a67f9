#pragma once
// The base of our windows: each kind registers its class once, the window object arrives
// through CreateWindowEx's last parameter, and every message goes to the object's
// HandleMessage, which dispatches to one handler per message.

#include "toolkit/win32/unique_handle.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return window_.Get(); }

 protected:
  Window() = default;
  // Destroys the window if it still exists; no message reaches the object afterwards.
  virtual ~Window();

  // Registers the class the first time a window of that class name is created.
  static void RegisterClassOnce(const wchar_t* className, UINT style, HCURSOR cursor);

  // Creates the window; false if the system refused it.
  bool Create(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x,
              int y, int width, int height, HWND owner);
  // Destroys the window now; the object stays valid and receives no more messages.
  void Destroy();

  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  UniqueWindow window_;
};

}  // namespace toolkit::win32
