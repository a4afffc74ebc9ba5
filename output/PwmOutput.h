#pragma once

// The PWM of one CCP module as a register listing in the five languages and as a whole program
// (gpasm or XC8) that sets it up and idles: PR2, the duty value, the pin as output, Timer2's
// prescaler and TMR2ON, then the module's PWM mode, in the order of the data sheets' PWM set-up
// steps (PIC16F877A DS39582B, 8.3.3 "Setup for PWM Operation"). A module running from Timer4 or
// Timer6 first chooses it in CCPTMRS (CCPTMRS0/1), then sets up PR4/T4CON or PR6/T6CON alike.

#include <string>

#include "devices/CcpModules.h"
#include "output/LanguageTokens.h"
#include "output/Program.h"
#include "pwm/Pwm.h"

namespace tw::output {

struct PwmOutputInputs {
  const devices::Device* device = nullptr;
  const devices::CcpModule* module = nullptr;
  double oscillatorHz = 0;
  pwm::PwmSetting setting;
};

// The listing with CR LF line ends, in the tokens' language (XC8 and assembler rendered from the
// mikroC form, as the timer listings are).
std::string BuildPwmListing(const PwmOutputInputs& in, const LanguageTokens& tokens);

// The whole program, LF line ends.
std::string BuildPwmProgram(const PwmOutputInputs& in, ProgramLanguage language);

}  // namespace tw::output
