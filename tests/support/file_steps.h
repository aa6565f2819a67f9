#pragma once
// Scripts the platform's file operations through its test seam: records every operation and
// makes one of them fail, or stops the program right there.

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/file_steps.h"

namespace test {

// Thrown at the stopping step. Not a std::exception, so no handler of the program catches it:
// nothing of ours runs after it but destructors, which only close handles, as a kill does.
struct Stopped {};

class FileSteps {
 public:
  FileSteps()
      : previous_(platform::SetFileStepHook([this](platform::FileStep step) { return At(step); })) {}
  FileSteps(const FileSteps&) = delete;
  FileSteps& operator=(const FileSteps&) = delete;
  ~FileSteps() { platform::SetFileStepHook(std::move(previous_)); }

  // The step with this number (0 for the next one) fails with the fault.
  void FailAt(int number, platform::FileFault fault = platform::FileFault::kNoSpace) {
    target_ = static_cast<int>(steps_.size()) + number;
    fault_ = fault;
    stop_ = false;
  }
  // The step with this number (0 for the next one) throws Stopped before it is made.
  void StopAt(int number) {
    target_ = static_cast<int>(steps_.size()) + number;
    stop_ = true;
  }
  // Every step that fails with the fault.
  void FailEvery(platform::FileStep step, platform::FileFault fault) {
    every_ = step;
    everyFault_ = fault;
  }

  // Every step seen so far, the scripted one included.
  const std::vector<platform::FileStep>& steps() const { return steps_; }
  int Count(platform::FileStep step) const {
    return static_cast<int>(std::count(steps_.begin(), steps_.end(), step));
  }
  // Whether the scripted step came.
  bool Reached() const { return target_ && static_cast<int>(steps_.size()) > *target_; }
  void Clear() { steps_.clear(); }

 private:
  platform::FileFault At(platform::FileStep step) {
    const int number = static_cast<int>(steps_.size());
    steps_.push_back(step);
    if (target_ && number == *target_) {
      if (stop_) throw Stopped{};
      return fault_;
    }
    if (every_ && step == *every_) return everyFault_;
    return platform::FileFault::kNone;
  }

  platform::FileStepHook previous_;
  std::vector<platform::FileStep> steps_;
  std::optional<int> target_;
  std::optional<platform::FileStep> every_;
  platform::FileFault fault_ = platform::FileFault::kNone;
  platform::FileFault everyFault_ = platform::FileFault::kNone;
  bool stop_ = false;
};

// Runs a save once per file operation it makes: runAt(n) makes one whose operation n fails or
// stops it, and tells whether it came that far; the first run that does not ends the round.
// After each run that did, observe() looks at what it left; the looks are returned in order.
template <typename Run, typename Observe>
auto AfterEachStep(Run runAt, Observe observe) {
  std::vector<decltype(observe())> seen;
  for (int step = 0; runAt(step); ++step) seen.push_back(observe());
  return seen;
}

}  // namespace test
