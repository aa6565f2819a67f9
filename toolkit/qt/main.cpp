// The Linux program: the Qt toolkit under the shared program.
#include <QApplication>

#include "app/program.h"
#include "toolkit/qt/program_icon.h"
#include "toolkit/qt/qt_toolkit.h"

int main(int argc, char** argv) {
  // Any argument text is the program's own (setup mode), so Qt is given none of it.
  const std::string commandLine = toolkit::qt::CommandLineOf(argc, argv);
  toolkit::qt::PrepareEnvironment();
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication application(qtArgc, qtArgv);

  toolkit::qt::QtToolkit toolkit(commandLine, toolkit::qt::ProgramIcon());
  app::Program program(toolkit);
  program.Start();
  return application.exec();
}
