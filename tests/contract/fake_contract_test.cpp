// The bone window contract over the recording fake, so that the behaviour tests of the
// program see what the real toolkits do.
#include "tests/contract/bone_window_contract.h"
#include "tests/fake/fake_toolkit.h"

namespace contract {
namespace {

struct FakeDriver {
  fake::FakeToolkit fake;
  toolkit::Toolkit& Toolkit() { return fake; }
  void Press(toolkit::BoneWindow& window, std::uint16_t button, std::uint16_t shift, int x, int y) {
    static_cast<fake::FakeWindow&>(window).PressAt(button, shift, x, y);
  }
  DeviceRect Pixels(toolkit::BoneWindow& window) {
    const auto& w = static_cast<fake::FakeWindow&>(window);
    return {toolkit::ToPixels(w.left, w.scale), toolkit::ToPixels(w.top, w.scale),
            toolkit::ToPixels(w.width, w.scale), toolkit::ToPixels(w.height, w.scale)};
  }
  bool InShape(toolkit::BoneWindow& window, int x, int y) {
    for (const model::RECT& r : static_cast<fake::FakeWindow&>(window).region) {
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
  }
  std::optional<Drawing> Drawn(toolkit::BoneWindow&) { return std::nullopt; }  // draws nothing
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, BoneWindowContract, FakeDriver);

}  // namespace
}  // namespace contract
