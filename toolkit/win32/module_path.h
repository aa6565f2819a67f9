#pragma once

#include <string>

namespace toolkit::win32 {

// The full path of the program's own executable, kept wide.
std::wstring ModulePath();

// The folder part of a path, without its last separator ("C:\dir" of "C:\dir\name").
std::wstring FolderOf(const std::wstring& path);

// The file name without folder and extension ("OSSIO" of "C:\dir\OSSIO.exe").
std::wstring StemOf(const std::wstring& path);

}  // namespace toolkit::win32
