#pragma once
// The bytes of the program's .ico file, compiled into each program.

#include <span>

namespace toolkit::qt {

std::span<const unsigned char> ProgramIconBytes();

}  // namespace toolkit::qt
