// The floor of the Windows benchmark: one empty window and the message loop, built and run
// exactly as the programs are.
#include <windows.h>

namespace {

LRESULT CALLBACK FloorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &FloorProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"Floor";
  RegisterClassExW(&windowClass);
  const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"Floor", L"", WS_POPUP, 0, 0, 32, 44,
                                      nullptr, nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
