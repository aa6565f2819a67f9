#pragma once
// A function of a system DLL looked up at run time, the DLL loaded on first use: for functions
// that older Windows lack, and for DLLs the program needs only later, if at all.

#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

// Null where the DLL or the function is missing.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
  HMODULE module = GetModuleHandleW(library);
  if (module == nullptr) module = LoadLibraryW(library);
  if (module == nullptr) return nullptr;
  // Through a plain function type: the real type is the one the system documents.
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace toolkit::win32
