#include "app/cli/Driver.h"

namespace tw::cli {

int Run(int, char**, std::ostream&, std::ostream&) { return 0; }

}  // namespace tw::cli
