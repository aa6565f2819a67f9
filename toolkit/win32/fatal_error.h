#pragma once
// The last resort for a failure that reached the toolkit: a message box captioned with the
// program's name, then the end of the process.

namespace toolkit::win32 {

[[noreturn]] void FailAndEnd(const char* message);

}  // namespace toolkit::win32
