/*
 * Reduces a picture to rectangles by splitting each row into runs of non-key pixels and merging
 * equal neighbouring rows downwards, then fills in the region header from the finished list.
 */
#include "tools/outline/outline.h"

#include <algorithm>
#include <cstdint>

namespace outline {

std::vector<Span> RowSpans(const model::Picture& picture, int y) {
  std::vector<Span> spans;
  int x = 0;
  while (x < picture.width) {
    if (picture.At(x, y) == model::kKey) {
      ++x;
      continue;
    }
    const int x0 = x;
    while (x < picture.width && picture.At(x, y) != model::kKey) ++x;
    // The end is exclusive: pixels 2 to 4 give {2, 5}.
    spans.push_back({x0, x});
  }
  return spans;
}

Outline DeriveOutline(const model::Picture& picture) {
  Outline outline{};
  int y = 0;
  while (y < picture.height) {
    const std::vector<Span> spans = RowSpans(picture, y);
    int y1 = y + 1;
    while (y1 < picture.height && RowSpans(picture, y1) == spans) ++y1;
    // If rows 3 to 5 all have the spans {2, 5} and {8, 9}, they give {2, 3, 5, 6} and {8, 3, 9,
    // 6}. A row without spans adds nothing.
    for (const Span& span : spans) outline.rects.push_back({span.x0, y, span.x1, y1});
    y = y1;
  }

  model::RGNDATAHEADER& h = outline.header;
  h.dwSize = sizeof(model::RGNDATAHEADER);
  h.iType = model::RDH_RECTANGLES;
  h.nCount = static_cast<std::uint32_t>(outline.rects.size());
  h.nRgnSize = static_cast<std::uint32_t>(sizeof(model::RECT) * outline.rects.size());
  if (!outline.rects.empty()) {
    h.rcBound = outline.rects.front();
    for (const model::RECT& r : outline.rects) {
      h.rcBound.left = std::min(h.rcBound.left, r.left);
      h.rcBound.top = std::min(h.rcBound.top, r.top);
      h.rcBound.right = std::max(h.rcBound.right, r.right);
      h.rcBound.bottom = std::max(h.rcBound.bottom, r.bottom);
    }
  }
  return outline;
}

}  // namespace outline
