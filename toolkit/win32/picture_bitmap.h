#pragma once
// The compiled-in bone pictures as 24-bit device-independent bitmaps, made once per picture
// and scale: every picture pixel an s x s block (nearest neighbour, never smoothed).

#include <map>
#include <utility>

#include "model/picture.h"
#include "toolkit/win32/unique_handle.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

UniqueBitmap MakePictureBitmap(const model::Picture& picture, int scale = 1);

class PictureBitmaps {
 public:
  // The bitmap of the picture at the scale, made on first use; owned here for the whole run.
  HBITMAP Of(const model::Picture& picture, int scale);

 private:
  std::map<std::pair<const model::Picture*, int>, UniqueBitmap> bitmaps_;
};

}  // namespace toolkit::win32
