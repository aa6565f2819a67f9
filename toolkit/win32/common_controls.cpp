#include "toolkit/win32/common_controls.h"

// <windows.h> (through system_function.h) before <commctrl.h>, which needs its types.
#include "toolkit/win32/system_function.h"

#include <commctrl.h>

namespace toolkit::win32 {

void UseCommonControls() {
  static bool used = false;
  if (used) return;
  used = true;
  // Loaded by name, the DLL is the one of the process's activation context (the manifest's).
  using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  const auto init = SystemFunction<InitFunction>(L"comctl32.dll", "InitCommonControlsEx");
  // Without them the tooltip does not appear and dialogs have unthemed buttons; nothing fails.
  if (init == nullptr) return;
  const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  init(&controls);
}

}  // namespace toolkit::win32
