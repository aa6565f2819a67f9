#pragma once
// The program: start-up, the pop-up menu and its commands, and the shutdown, over the
// toolkit interface. A platform's main creates its toolkit, then:
//
//   app::Program program(toolkit);
//   program.Start();        // Main, with the error policy of start-up
//   return toolkit's event loop;
//
// The program ends only through toolkit.EndProgram().

#include <memory>

#include "toolkit/toolkit.h"

namespace app {

class Program {
 public:
  explicit Program(toolkit::Toolkit& toolkit);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs Main; a failure shows a message box captioned with the program's name and ends the
  // program.
  void Start();

  class State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace app
