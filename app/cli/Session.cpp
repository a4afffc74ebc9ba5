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

Session::Session() : values_(StartUpValues()), form_(values_, messages_, nullptr) {
  form_.Form_Load();
}

}  // namespace tw::cli
