/*
 * Resizes a square drawing by copying single pixels, either picking one per block or repeating
 * each, so no colours are blended.
 */
#include "toolkit/qt/icon_scale.h"

namespace toolkit::qt {

QImage ScaledIcon(const QImage& drawing, int size) {
  const int side = drawing.width();
  // A null drawing has side 0 and leaves here, before the division by side.
  if (drawing.isNull() || drawing.height() != side || size <= 0) return {};
  if (size < side && side % size != 0) return {};
  const QImage source = drawing.convertToFormat(QImage::Format_ARGB32);
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  if (size < side) {
    const int step = side / size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) icon.setPixel(x, y, source.pixel(x * step, y * step));
    }
    return icon;
  }
  const int factor = size / side;
  // Side 32 and size 80: factor 2, margin (80 - 64) / 2 = 8.
  const int margin = (size - factor * side) / 2;
  for (int y = 0; y < factor * side; ++y) {
    for (int x = 0; x < factor * side; ++x) {
      icon.setPixel(margin + x, margin + y, source.pixel(x / factor, y / factor));
    }
  }
  return icon;
}

}  // namespace toolkit::qt
