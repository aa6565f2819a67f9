#pragma once
// The compiled-in bone pictures as 24-bit device-independent bitmaps, made once per picture.

#include <map>

#include "model/picture.h"
#include "toolkit/win32/unique_handle.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

UniqueBitmap MakePictureBitmap(const model::Picture& picture);

class PictureBitmaps {
 public:
  // The bitmap of the picture, made on first use; owned here for the whole run.
  HBITMAP Of(const model::Picture& picture);

 private:
  std::map<const model::Picture*, UniqueBitmap> bitmaps_;
};

}  // namespace toolkit::win32
