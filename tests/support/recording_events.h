#pragma once
// A bone window's events as a test of a toolkit sees them: every press, in order, and what the
// test wants done inside the press handler.

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "toolkit/toolkit.h"

namespace test {

struct ReportedPress {
  std::uint16_t button, shift;
  float x, y;  // twips from the mouse area's corner
  friend bool operator==(const ReportedPress&, const ReportedPress&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const ReportedPress& p) {
  return out << "button " << p.button << " shift " << p.shift << " at " << p.x << ", " << p.y;
}

class RecordingEvents final : public toolkit::BoneWindowEvents {
 public:
  void OnMouseDown(std::uint16_t button, std::uint16_t shift, float x, float y) override {
    presses.push_back({button, shift, x, y});
    if (onPress) onPress();
  }
  std::vector<ReportedPress> presses;
  std::function<void()> onPress;
};

}  // namespace test
