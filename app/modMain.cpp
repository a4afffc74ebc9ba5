#include "app/modMain.h"

#include "tickwright/BuildSettings.h"

namespace tw::app {

void SetProgramValues(ui::ProgramValues& values) {
  values.homepage = build::kHomepage;
  values.productName = build::kProductName;
  values.copyright = build::kCopyright;
  values.TimeDivisor = 1;
  values.FrequencyDivisor = 1;
  values.CounterMode = 0;
  values.LanguageTokens = output::kLanguages[0].tokens;
  values.lineBreak = "\r\n";
}

bool CheckScreenResolution(ScreenSize screen, ui::MessageBoxService& messages,
                           const ui::ProgramValues& values) {
  if (screen.width >= 1024 && screen.height >= 768) {
    return true;
  }
  messages.Show("Sorry, min. resolution for this programm" + values.lineBreak + "is: 1024 x 768",
                ui::MessageIcon::Critical, ui::MessageButtons::Ok, values.productName);
  return false;
}

}  // namespace tw::app
