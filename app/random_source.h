#pragma once
// The random generator of Disband: a fixed initial state and the same sequence on every
// compiler and platform (SplitMix64), never seeded from the clock.

#include <cstdint>

namespace app {

class RandomSource {
 public:
  // The next number, uniform in [0, 1).
  double Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits: exactly representable, so the result is below 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_ = 0x05510A05510A0551ull;
};

}  // namespace app
