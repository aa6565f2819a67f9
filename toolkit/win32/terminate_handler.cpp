// The program's own terminate handler in place of libstdc++'s verbose one, which prints the
// exception's demangled type to a console the program does not have and pulls the demangler
// (about 46 KB) into the program. Every failure the program knows of is reported before this.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
