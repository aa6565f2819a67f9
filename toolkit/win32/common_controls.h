#pragma once
// The common controls (version 6, which the manifest names) are loaded when a window first
// needs them, not at start-up: the skeleton appears without waiting for a DLL that only the
// tooltip, the version dialog and the message boxes use.

namespace toolkit::win32 {

// Loads and initialises the common controls once; later calls do nothing.
void UseCommonControls();

}  // namespace toolkit::win32
