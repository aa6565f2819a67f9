// The Windows program: the toolkit, the program's start-up, then the message loop.
#include <exception>

#include "app/program.h"
#include "toolkit/win32/fatal_error.h"
#include "toolkit/win32/win32_toolkit.h"
#include "toolkit/win32/windows_api.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    toolkit::win32::Win32Toolkit toolkit;
    app::Program program(toolkit);
    program.Start();
    return toolkit.RunMessageLoop();
  } catch (const std::exception& failure) {
    // Only the toolkit's own set-up fails this way; the program reports its failures itself.
    toolkit::win32::FailAndEnd(failure.what());
  }
}
