#include "app/program.h"

#include <cstdlib>
#include <exception>

#include "app/program_state.h"
#include "model/bone_catalogue.h"

namespace app {

Program::Program(toolkit::Toolkit& toolkit) : state_(std::make_unique<State>(toolkit)) {
  // The platform ending the program (session end, a signal) takes the same way out as Exit.
  toolkit.SetPlatformUnloadHandler([state = state_.get()] { state->Shutdown(); });
}

Program::~Program() = default;

void Program::Start() {
  try {
    state_->Main();
  } catch (const std::exception& failure) {
    state_->FailWithMessage(failure.what());
  }
}

void Program::State::FailWithMessage(const char* message) {
  toolkit_.ShowMessage(message, model::IniName());
  toolkit_.EndProgram();
  std::abort();  // not reached: EndProgram does not return
}

frmMenu& Program::State::Menu() {
  if (!menu_) menu_.emplace();
  return *menu_;
}

}  // namespace app
