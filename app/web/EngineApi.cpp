// The engine's C functions, as the page calls them from JavaScript: strings in and out in UTF-8.
// A returned string stays valid until the next call.

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "app/web/Engine.h"

namespace {

// The page asks its user a question the window asks (OK or Cancel), with its place among the
// state's "messages"; every other message the page shows once the action is over.
// clang-format off
EM_JS(int, AskPage, (const char* text, const char* title, int message), {
  return Module["ask"] ? (Module["ask"](UTF8ToString(text), UTF8ToString(title), message) ? 1 : 0)
                       : 1;
});
// clang-format on

tw::web::Engine& TheEngine() {
  static tw::web::Engine engine;
  return engine;
}

std::string& Result() {
  static std::string result;
  return result;
}

const char* Return(std::string text) {
  Result() = std::move(text);
  return Result().c_str();
}

void ListenForQuestions() {
  tw::ui::RecordingMessageBox& messages = TheEngine().Session().Messages();
  messages.ask = [&messages](const tw::ui::RecordingMessageBox::Shown& shown) {
    if (shown.buttons == tw::ui::MessageButtons::Ok) {
      return tw::ui::MessageAnswer::Ok;
    }
    const int message = static_cast<int>(messages.shown.size()) - 1;
    return AskPage(shown.text.c_str(), shown.title.c_str(), message) != 0
               ? tw::ui::MessageAnswer::Ok
               : tw::ui::MessageAnswer::Cancel;
  };
}

tw::web::DriverRun& LastRun() {
  static tw::web::DriverRun run;
  return run;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tw_start() {
  TheEngine().Start();
  ListenForQuestions();
}

EMSCRIPTEN_KEEPALIVE const char* tw_click(const char* control) {
  ListenForQuestions();
  return Return(TheEngine().Click(control));
}

EMSCRIPTEN_KEEPALIVE const char* tw_edit(const char* control, const char* text) {
  return Return(TheEngine().Edit(control, text));
}

EMSCRIPTEN_KEEPALIVE const char* tw_choose(const char* control, int index) {
  return Return(TheEngine().Choose(control, index));
}

EMSCRIPTEN_KEEPALIVE const char* tw_move(const char* control, int value) {
  return Return(TheEngine().Move(control, value));
}

EMSCRIPTEN_KEEPALIVE const char* tw_act(const char* option, const char* argument) {
  return Return(TheEngine().Act(option, argument));
}

EMSCRIPTEN_KEEPALIVE const char* tw_output(const char* what, const char* argument) {
  return Return(TheEngine().Output(what, argument));
}

EMSCRIPTEN_KEEPALIVE const char* tw_open_configuration(const char* text) {
  return Return(TheEngine().OpenConfiguration(text));
}

EMSCRIPTEN_KEEPALIVE const char* tw_pwm(const char* options) {
  return Return(TheEngine().Pwm(options));
}

EMSCRIPTEN_KEEPALIVE const char* tw_take_dialog() {
  return Return(TheEngine().TakeDialog());
}

EMSCRIPTEN_KEEPALIVE const char* tw_open_link(const char* link) {
  return Return(TheEngine().OpenLink(link));
}

// The driver run in-process with the arguments of a JSON array of strings; its exit status, and
// what it printed through tw_run_out and tw_run_err.
EMSCRIPTEN_KEEPALIVE int tw_run(const char* arguments) {
  std::vector<std::string> line;
  const nlohmann::json parsed = nlohmann::json::parse(arguments, nullptr, false);
  if (parsed.is_array()) {
    for (const nlohmann::json& argument : parsed) {
      if (argument.is_string()) {
        line.push_back(argument.get<std::string>());
      }
    }
  }
  LastRun() = tw::web::RunDriver(line);
  return LastRun().status;
}

EMSCRIPTEN_KEEPALIVE const char* tw_run_out() {
  return LastRun().out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tw_run_err() {
  return LastRun().err.c_str();
}

}  // extern "C"
