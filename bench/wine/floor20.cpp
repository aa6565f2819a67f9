// The floor of the Windows benchmark for the program's inherent work: 20 borderless tool
// windows with the character's sizes, outlines and pictures, at the places the program stands
// its bones, made and shown one by one with pending messages processed, then brought forward in
// bone order; the skull, made first, is shown only in that pass, at its turn, last, as the
// program's start-up shows it. Plain Win32, built as the programs are.
//   floor20.exe X1 Y1 ... X20 Y20      each bone's place in pixels (bench/pose.py prints them)
#include <windows.h>
#undef RDH_RECTANGLES  // the model's constant of the same name and value

#include <cwchar>
#include <vector>

#include "model/bone_catalogue.h"
#include "model/picture.h"
#include "model/region_table.h"

namespace {

struct Bone {
  HBITMAP bitmap;
  int width, height;
};

LRESULT CALLBACK BoneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    const auto* bone = reinterpret_cast<const Bone*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, bone->bitmap);
    BitBlt(dc, 0, 0, bone->width, bone->height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

HBITMAP BitmapOf(const model::Picture& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const int stride = (picture.width * 3 + 3) & ~3;
  for (int y = 0; y < picture.height; ++y) {
    auto* row = static_cast<BYTE*>(bits) + y * stride;
    for (int x = 0; x < picture.width; ++x) {
      const model::Rgb c = model::kPalette[picture.At(x, y)];
      row[3 * x] = c.b;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.r;
    }
  }
  return bitmap;
}

void ProcessPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  std::vector<int> places;
  for (wchar_t* at = commandLine; *at != L'\0';) {
    wchar_t* end = nullptr;
    const long value = std::wcstol(at, &end, 10);
    if (end == at) break;
    places.push_back(static_cast<int>(value));
    at = end;
  }
  if (places.size() != 40) return 2;  // floor20.exe X1 Y1 ... X20 Y20
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &BoneProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"FloorBone";
  RegisterClassExW(&windowClass);
  std::vector<Bone> bones(20);
  std::vector<HWND> windows(20);  // by slot
  for (const int b : model::BoneOrder) {
    const int slot = b - 1;
    const model::Picture& picture = model::BonePicture(slot);
    Bone& bone = bones[static_cast<std::size_t>(slot)];
    bone = {BitmapOf(picture), picture.width, picture.height};
    const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"FloorBone", L"", WS_POPUP,
                                        places[2 * slot], places[2 * slot + 1], picture.width,
                                        picture.height, nullptr, nullptr, instance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bone));
    const model::RegionRecord blockRecord = model::RegionEntry(slot);
    const model::OutlineBlock block = blockRecord.Block();
    const XFORM identity{1.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F};
    SetWindowRgn(
        window,
        ExtCreateRegion(&identity, block.bytes, reinterpret_cast<const RGNDATA*>(block.data)),
        TRUE);
    if (b != model::kSkull) ShowWindow(window, SW_SHOWNA);
    ProcessPending();
    windows[static_cast<std::size_t>(slot)] = window;
  }
  for (const HWND window : windows) {
    if (window == windows[model::kSkull - 1]) ShowWindow(window, SW_SHOWNA);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
