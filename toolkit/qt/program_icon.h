#pragma once
// The program's icon as ready pixels, compiled into each program (icon_pixels at build time).

#include <QImage>

#include <cstdint>

namespace toolkit::qt {

// A view of constant data: no decoding, no copy.
QImage ProgramIcon();

}  // namespace toolkit::qt
