#pragma once
// The outline rule: the rectangles that cover exactly the non-key pixels of a picture,
// in band form.

#include <vector>

#include "model/outline_record.h"
#include "model/picture.h"

namespace outline {

struct Span {
  int x0;  // first inside pixel
  int x1;  // one past the last
  friend constexpr bool operator==(const Span&, const Span&) = default;
};

// The maximal runs of non-key pixels of row y, left to right.
std::vector<Span> RowSpans(const model::Picture& picture, int y);

struct Outline {
  model::RGNDATAHEADER header;
  std::vector<model::RECT> rects;
  friend bool operator==(const Outline&, const Outline&) = default;
};

// Band form: consecutive rows with identical span lists make one band, each of its spans one
// rectangle; bands from the top, by x0 within a band; rcBound the exact bounding box. A
// picture without any inside pixel gives no rectangle and an all-zero rcBound.
Outline DeriveOutline(const model::Picture& picture);

}  // namespace outline
