// The shutdown: the one way the program ends, after Exit or when the platform ends it.
#include <cstdlib>
#include <exception>

#include "app/program_state.h"

namespace app {

void Program::State::Shutdown() {
  // Every step may fail on its own without stopping the others, and the program ends anyway.
  const std::size_t count = BoneForms_.size();
  for (std::size_t p = count; p >= 1; --p) {
    try {
      BoneForms_[p - 1]->Unload();
    } catch (const std::exception&) {
      // ignored: the other windows still close
    }
    closed_.push_back(std::move(BoneForms_[p - 1]));
    BoneForms_.erase(BoneForms_.begin() + static_cast<std::ptrdiff_t>(p - 1));
  }
  BoneForms_.clear();
  // The pictures are constant data and the version dialog is modal: it is never open here
  // but when the platform ends the program, which closes it with the rest.
  toolkit_.EndProgram();
  std::abort();  // not reached: EndProgram does not return
}

}  // namespace app
