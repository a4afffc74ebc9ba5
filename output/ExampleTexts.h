#pragma once

#include <string>
#include <vector>

namespace tw::output {

// The two mikroBasic example programs of the source code window. They take no value from the
// calculator; only the copyright and homepage lines come from the build settings.
enum class ExampleSeries { Pic16, Pic18 };

// The lines of the example, without line breaks (47 for PIC16, 48 for PIC18).
std::vector<std::string> ExampleLines(ExampleSeries series);

// The example as shown and copied: every line, the empty ones included, followed by CR LF.
std::string ExampleText(ExampleSeries series);

}  // namespace tw::output
