#include "app/cli/Session.h"

#include "app/modMain.h"

namespace tw::cli {

namespace {

ui::ProgramValues StartUpValues() {
  ui::ProgramValues values;
  app::SetProgramValues(values);
  return values;
}

}  // namespace

Session::Session(ui::DialogHost* dialogs)
    : values_(StartUpValues()), form_(values_, messages_, dialogs) {
  form_.Form_Load();
}

}  // namespace tw::cli
