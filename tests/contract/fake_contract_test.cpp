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
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, BoneWindowContract, FakeDriver);

}  // namespace
}  // namespace contract
