#pragma once
// The program's icon at the sizes of a desktop icon theme, from its one square pixel-art
// drawing, without smoothing: every drawn pixel becomes a square of whole pixels.

#include <QImage>

namespace toolkit::qt {

// size >= the drawing: scaled by the largest whole factor that fits and centred, the rest
// transparent (a 32 x 32 drawing: 48 is the drawing once with an 8-pixel margin, 64 twice).
// size < the drawing, dividing it: the top-left pixel of each block of drawn pixels (nearest
// neighbour, as the larger sizes), so that the icon keeps the drawing's colours and hard edges.
// Any other size, or a drawing that is not square: a null image.
QImage ScaledIcon(const QImage& drawing, int size);

}  // namespace toolkit::qt
