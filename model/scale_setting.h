#pragma once
// The user's own size for the skeleton: the optional key Scale in the section [Options] of the
// settings file. Positions stay in twips whatever it says, so the file's poses hold at every
// scale.

#include "model/position_file.h"

namespace model {

inline constexpr int kMaxFixedScale = 4;

// The scale the user fixed, 1..kMaxFixedScale; 0 (the display decides) when the key is absent,
// 0, or any other value.
int ReadScaleSetting(const IniSnapshot& settings);

}  // namespace model
