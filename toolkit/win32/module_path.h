#pragma once

#include <filesystem>

namespace toolkit::win32 {

// The full path of the program's own executable, kept wide.
std::filesystem::path ModulePath();

}  // namespace toolkit::win32
