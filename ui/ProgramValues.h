#pragma once

// The program-wide values the start-up routine sets before the main window exists.

#include <string>

#include "output/LanguageTokens.h"

namespace tw::ui {

struct ProgramValues {
  std::string homepage;
  std::string productName;
  std::string copyright;
  double TimeDivisor = 1;
  double FrequencyDivisor = 1;
  int CounterMode = 0;
  output::LanguageTokens LanguageTokens = output::kLanguages[0].tokens;
  std::string lineBreak = "\r\n";
};

}  // namespace tw::ui
