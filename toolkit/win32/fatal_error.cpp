/*
 * Shows the message in a task-modal box with no owner window, captioned with the executable's
 * stem, then ends the process with exit code 1.
 */
#include "toolkit/win32/fatal_error.h"

#include <string>

#include "toolkit/win32/common_controls.h"
#include "toolkit/win32/module_path.h"
#include "toolkit/win32/wide_text.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

void FailAndEnd(const char* message) {
  const std::wstring caption = StemOf(ModulePath());
  UseCommonControls();
  MessageBoxW(nullptr, Widen(message).c_str(), caption.c_str(), MB_OK | MB_TASKMODAL);
  ExitProcess(1);
}

}  // namespace toolkit::win32
