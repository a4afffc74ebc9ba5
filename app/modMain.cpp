#include "app/modMain.h"

#include <array>
#include <string_view>

#include "core/ShownText.h"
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

namespace {

// How a Qt option takes its value: not at all, as the next argument, as the next argument or
// after "=" (-style fusion, -style=fusion), or only after "=" (-qmljsdebugger=port).
enum class QtValue { None, Next, NextOrEquals, EqualsOnly };

struct QtOption {
  std::string_view name;  // without the leading dash
  QtValue value;
};

// The options QApplication and QGuiApplication take from every command line, with those the
// X11 platform adds; the Windows platform's -dialogs= and -fontengine= are taken everywhere.
constexpr std::array<QtOption, 25> kQtOptions = {{
    {"style", QtValue::NextOrEquals},
    {"stylesheet", QtValue::NextOrEquals},
    {"widgetcount", QtValue::None},
    {"reverse", QtValue::None},
    {"qmljsdebugger", QtValue::EqualsOnly},
    {"platform", QtValue::Next},
    {"platformpluginpath", QtValue::Next},
    {"platformtheme", QtValue::Next},
    {"plugin", QtValue::Next},
    {"qwindowgeometry", QtValue::Next},
    {"qwindowicon", QtValue::Next},
    {"qwindowtitle", QtValue::Next},
    {"session", QtValue::Next},
    {"testability", QtValue::None},
    {"display", QtValue::Next},
    {"geometry", QtValue::Next},
    {"title", QtValue::Next},
    {"icon", QtValue::Next},
    {"name", QtValue::Next},
    {"visual", QtValue::Next},
    {"sync", QtValue::None},
    {"nograb", QtValue::None},
    {"dograb", QtValue::None},
    {"dialogs", QtValue::EqualsOnly},
    {"fontengine", QtValue::EqualsOnly},
}};

const QtOption* FindQtOption(std::string_view name) {
  for (const QtOption& option : kQtOptions) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

}  // namespace

std::string WindowUsage() {
  return "Usage: tickwright [QT-OPTION...] [--help | --version] [FILE]\n"
         "Timer calculator for 8-bit PIC microcontrollers (the window program).\n"
         "\n"
         "  FILE       a configuration file to open at start (Ctrl+S saves one)\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Qt's standard options are taken as every Qt program takes them, with one or two\n"
         "dashes, for example -style fusion, -platform offscreen, -reverse, -stylesheet FILE,\n"
         "-qwindowgeometry 1100x800+0+0, -platformtheme NAME, -display :1.\n"
         "\n"
         "The environment variable TICKWRIGHT_SCREENSHOT=FILE.png saves a picture of the main\n"
         "window once it is shown, then ends the program. With it, TICKWRIGHT_SCREENSHOT_ACTIONS\n"
         "lists user actions to perform first, separated by ';': a control's name clicks it,\n"
         "NAME=TEXT types into a box or picks a list entry "
         "(opFreq(10);txtSearchInt=1;cmdSearch).\n";
}

WindowCommandLine ReadWindowCommandLine(int argc, const char* const* argv) {
  WindowCommandLine line;
  const auto fail = [&line](std::string error) {
    line.request = WindowCommandLine::Request::Error;
    line.error = "tickwright: " + std::move(error);
    return line;
  };
  line.qtArgumentCount = argc;
  bool operands = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--" && !operands) {
      // What follows is a file's name, even one that starts with "-"; Qt never sees it.
      operands = true;
      line.qtArgumentCount = i;
      continue;
    }
    if (operands || !argument.starts_with("-")) {
      if (!line.file.empty()) {
        return fail("only one configuration file can be opened: " + core::ShownArgument(argument));
      }
      line.file = argument;
      continue;
    }
    if (argument == "--help" || argument == "--version") {
      // The first of the two decides; the Qt options beside it need no window then.
      if (line.request == WindowCommandLine::Request::Start) {
        line.request = argument == "--help" ? WindowCommandLine::Request::Help
                                            : WindowCommandLine::Request::Version;
      }
      continue;
    }
    std::string_view name = argument;
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    const bool inlineValue = equals != std::string_view::npos;
    const QtOption* option = FindQtOption(name.substr(0, equals));
    if (option == nullptr) {
      return fail("unknown argument: " + core::ShownArgument(argument));
    }
    if (option->value == QtValue::None && inlineValue) {
      return fail(core::ShownArgument(argument) + ": takes no value");
    }
    if (option->value == QtValue::EqualsOnly && !inlineValue) {
      return fail(core::ShownArgument(argument) + ": expected -" + std::string(option->name) +
                  "=VALUE");
    }
    if (option->value == QtValue::Next && inlineValue) {
      return fail(core::ShownArgument(argument) + ": expected -" + std::string(option->name) +
                  " VALUE");
    }
    if ((option->value == QtValue::Next || option->value == QtValue::NextOrEquals) &&
        !inlineValue) {
      if (i + 1 >= argc) {
        return fail(core::ShownArgument(argument) + ": missing value");
      }
      ++i;
    }
  }
  return line;
}

}  // namespace tw::app
