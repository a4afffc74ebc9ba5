#pragma once

// The listing in the syntaxes that the five tokens cannot express. XC8 names a bit
// REGISTERbits.BIT; the assembler loads a register with movlw/movwf and a bit with bsf/bcf. Both
// are renderings of the mikroC listing, line by line, so the listing tables serve them
// unchanged.

#include <string>

#include "output/LanguageTokens.h"

namespace tw::devices {
struct Device;
}

namespace tw::output {

// Rewrites a listing built with the mikroC tokens into `syntax`, keeping every comment and the
// CR LF line ends; `pic18` chooses the access bank over bank selection in the assembler, except
// for the registers of `device` outside the access bank, which it selects with BSR. A text
// without line breaks ("NOT AVAILABLE") stays as it is. The rendering is written into `scratch`
// first, so that strings with room for it allocate nothing.
void RenderListingSyntax(ListingSyntax syntax, bool pic18, std::string& text, std::string& scratch,
                         const devices::Device& device);

}  // namespace tw::output
