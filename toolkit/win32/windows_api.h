#pragma once
// <windows.h> as the toolkit includes it. The model keeps Win32's names for the region layout,
// and RDH_RECTANGLES is a macro here but a constant there (of the same value): the macro goes.

#include <windows.h>

#undef RDH_RECTANGLES
