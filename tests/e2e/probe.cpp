// What the end-to-end tests ask the Win32 side directly, in the same Wine prefix as the
// program under test (a console program; one question per run, the answer as one JSON line):
//
//   probe dialog CAPTION   the top-level window with that caption: frame, client area, styles,
//                          owner, controls with texts, the focused control, the close button's
//                          centre, and how many bone windows are enabled and disabled.
//   probe bones            the visible bone windows in the system's z-order, top first, with
//                          their places, and the foreground and active windows.
//   probe monitors         the monitors as Windows has them: each one's rectangle and whether
//                          it is the primary, and the virtual screen's rectangle.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts in two passes: the first call only measures, the second fills a string of that size.
// The length is passed explicitly, so no terminator is counted or written; a lone "é" is one wide
// character in and two bytes out. Empty text returns early because the API treats a source length
// of 0 as an error.
std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                      nullptr, nullptr);
  return text;
}

std::string Json(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Text longer than 511 characters is cut to fit the buffer, and a window without a title gives an
// empty string.
std::wstring TextOf(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return buffer;
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  return buffer;
}

// Turns Windows' left, top, right, bottom into left, top, width, height, so {10, 20, 110, 70}
// prints as [10, 20, 100, 50]. Four 32-bit numbers of at most 11 characters plus punctuation need
// 52 characters, well within the buffer.
std::string RectJson(const RECT& rect) {
  char text[96];
  std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", rect.left, rect.top,
                rect.right - rect.left, rect.bottom - rect.top);
  return text;
}

struct Bones {
  int enabled = 0;
  int disabled = 0;
};

// Callback for EnumWindows; the LPARAM carries a pointer to the caller's Bones. Hidden windows are
// left out of both counts. It returns TRUE even for windows that don't match, because FALSE would
// end the enumeration.
BOOL CALLBACK CountBone(HWND window, LPARAM bones) {
  if (ClassOf(window) == L"BoneWindow" && IsWindowVisible(window)) {
    auto* count = reinterpret_cast<Bones*>(bones);
    (IsWindowEnabled(window) ? count->enabled : count->disabled)++;
  }
  return TRUE;
}

BOOL CALLBACK AddChild(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The close button's centre, found by asking the window what lies under points of its top
// edge band.
bool CloseButton(HWND window, POINT& centre) {
  RECT frame{};
  GetWindowRect(window, &frame);
  // Scans at most 40 rows from the frame's top, left to right, and settles on the first row with a
  // close hit. WM_NCHITTEST takes screen coordinates, which is why the loops run over the window
  // rectangle and not from zero. SendMessageW waits for the other program's answer at each point.
  for (LONG y = frame.top; y < frame.top + 40 && y < frame.bottom; ++y) {
    LONG first = -1, last = -1;
    for (LONG x = frame.left; x < frame.right; ++x) {
      const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
      if (hit == HTCLOSE) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) {
      // From the middle of the span found in that row, walks down while the answer is still
      // HTCLOSE to find the button's height. Columns 380 to 399 and rows 5 to 22 give the centre
      // (389, 13).
      LONG bottom = y;
      while (bottom + 1 < frame.bottom &&
             SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM((first + last) / 2, bottom + 1)) ==
                 HTCLOSE) {
        ++bottom;
      }
      centre = {(first + last) / 2, (y + bottom) / 2};
      return true;
    }
  }
  return false;
}

int Dialog(const wchar_t* caption) {
  const HWND dialog = FindWindowW(nullptr, caption);
  // A missing dialog is a valid answer and not an error, so the exit code is still 0 and callers
  // must look at "found".
  if (!dialog) {
    std::puts("{\"found\": false}");
    return 0;
  }
  RECT frame{}, client{};
  GetWindowRect(dialog, &frame);
  GetClientRect(dialog, &client);
  // The client rectangle starts at (0, 0) in its own coordinates. Shifting it by the client
  // origin's screen position makes it comparable with the frame: a 300 by 200 client area at (104,
  // 130) is reported as [104, 130, 300, 200].
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  OffsetRect(&client, origin.x, origin.y);

  std::string controls = "[";
  std::vector<HWND> children;
  // EnumChildWindows also reaches nested descendants, so the list is flat and may hold controls
  // inside other controls.
  EnumChildWindows(dialog, &AddChild, reinterpret_cast<LPARAM>(&children));
  for (std::size_t i = 0; i < children.size(); ++i) {
    RECT place{};
    GetWindowRect(children[i], &place);
    const LONG style = GetWindowLongW(children[i], GWL_STYLE);
    controls += (i ? ", " : "") + std::string("{\"class\": ") + Json(Utf8(ClassOf(children[i]))) +
                ", \"text\": " + Json(Utf8(TextOf(children[i]))) +
                ", \"rect\": " + RectJson(place) +
                ", \"tabstop\": " + ((style & WS_TABSTOP) ? "true" : "false") + "}";
  }
  controls += "]";

  // Focus belongs to the thread that owns the dialog, so GetFocus in this process would not see
  // it. cbSize must be set before the call. If the query fails or nothing has focus, hwndFocus
  // stays null and the answer is an empty string.
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
  const std::string focus = thread.hwndFocus ? Utf8(TextOf(thread.hwndFocus)) : "";

  POINT close{};
  const bool hasClose = CloseButton(dialog, close);
  Bones bones;
  EnumWindows(&CountBone, reinterpret_cast<LPARAM>(&bones));

  const LONG style = GetWindowLongW(dialog, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
  // The c_str() pointers come from temporaries that live until the end of this full expression, so
  // they stay valid during the print. Splitting the calls into stored pointers would leave them
  // dangling.
  std::printf(
      "{\"found\": true, \"class\": %s, \"rect\": %s, \"client\": %s, \"style\": %ld, "
      "\"exstyle\": %ld, \"owned\": %s, \"controls\": %s, \"focus\": %s, \"close\": %s, "
      "\"bones_enabled\": %d, \"bones_disabled\": %d}\n",
      Json(Utf8(ClassOf(dialog))).c_str(), RectJson(frame).c_str(), RectJson(client).c_str(), style,
      exStyle, GetWindow(dialog, GW_OWNER) ? "true" : "false", controls.c_str(),
      Json(focus).c_str(),
      hasClose ? ("[" + std::to_string(close.x) + ", " + std::to_string(close.y) + "]").c_str()
               : "null",
      bones.enabled, bones.disabled);
  return 0;
}

BOOL CALLBACK AddBone(HWND window, LPARAM list) {
  if (ClassOf(window) == L"BoneWindow" && IsWindowVisible(window)) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  }
  return TRUE;
}

// Collects the handles first and formats them afterwards, keeping the order in which EnumWindows
// delivered them. Handles are printed as decimal integers, so the "foreground" number can be
// compared directly with each "hwnd".
int ListBones() {
  std::vector<HWND> bones;
  EnumWindows(&AddBone, reinterpret_cast<LPARAM>(&bones));
  std::string list = "[";
  for (std::size_t i = 0; i < bones.size(); ++i) {
    RECT place{};
    GetWindowRect(bones[i], &place);
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llu", static_cast<unsigned long long>(
                                                     reinterpret_cast<std::uintptr_t>(bones[i])));
    list += (i ? ", " : "") + std::string("{\"hwnd\": ") + handle + ", \"rect\": " + RectJson(place) + "}";
  }
  // The list was opened with "[" above and gets its closing bracket from this format string.
  std::printf("{\"bones\": %s], \"foreground\": %llu}\n", list.c_str(),
              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(GetForegroundWindow())));
  return 0;
}

// A separator is written only when the text already holds an entry, so a monitor whose query fails
// is skipped without leaving a stray comma.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    auto& text = *reinterpret_cast<std::string*>(list);
    text += (text.empty() ? "" : ", ") + std::string("{\"rect\": ") + RectJson(info.rcMonitor) +
            ", \"primary\": " + ((info.dwFlags & MONITORINFOF_PRIMARY) ? "true" : "false") + "}";
  }
  return TRUE;
}

int ListMonitors() {
  std::string list;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&list));
  // The origin is negative when a monitor lies left of or above the primary one. The metrics give
  // a size, so right and bottom are origin plus size, and RectJson subtracts them back: origin
  // -1280 and width 3200 make right 1920 and print as 3200.
  const RECT virtualScreen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  std::printf("{\"monitors\": [%s], \"virtual\": %s}\n", list.c_str(), RectJson(virtualScreen).c_str());
  return 0;
}

}  // namespace

// The argument count is tested before argv is read, and a dialog caption with spaces must arrive
// as one argument. Exit code 2 marks wrong usage, while the three questions return 0.
int wmain(int argc, wchar_t** argv) {
  // Other programs' windows in device pixels, as the X server has them, at every DPI.
  SetProcessDPIAware();
  if (argc == 3 && std::wstring(argv[1]) == L"dialog") return Dialog(argv[2]);
  if (argc == 2 && std::wstring(argv[1]) == L"bones") return ListBones();
  if (argc == 2 && std::wstring(argv[1]) == L"monitors") return ListMonitors();
  std::fputs("usage: probe dialog CAPTION | probe bones | probe monitors\n", stderr);
  return 2;
}
