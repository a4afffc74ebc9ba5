#include "app/web/Engine.h"

#include <array>
#include <cstdlib>
#include <sstream>

#include "app/cli/Actions.h"
#include "app/cli/Candidates.h"
#include "app/cli/Driver.h"
#include "app/cli/Pwm.h"
#include "app/cli/Report.h"
#include "config/ConfigurationLink.h"
#include "core/ShownText.h"
#include "export/CandidateExport.h"
#include "output/ExampleTexts.h"
#include "output/Program.h"
#include "output/PwmOutput.h"
#include "tickwright/BuildSettings.h"
#include "ui/OscillatorModes.h"

namespace tw::web {

namespace {

using ui::Control;
using ui::ControlKind;

Control* FindControl(cli::Session& session, std::string_view name) {
  return session.Form().FindControl(name);
}

std::string Unusable(const Control& control, std::string_view verb) {
  if (control.Usable()) {
    return {};
  }
  return "cannot " + std::string(verb) + " " + control.Name() + ": it is " +
         (control.Visible() ? "disabled" : "hidden");
}

std::string NoSuchControl(std::string_view name) {
  return "no control " + core::ShownArgument(name);
}

// What orders a cell of a column: the unformatted number of the row, the N of a ratio "1:N", the
// cell's text otherwise.
cli::Json SortKey(const cli::Json& row, const cli::CandidateColumn& column, std::size_t index) {
  const auto value = row.find(column.key);
  if (value == row.end() || value->is_boolean()) {
    return column.cells[index];
  }
  if (value->is_string()) {
    const std::string text = value->get<std::string>();
    const std::size_t colon = text.find(':');
    return colon == std::string::npos ? cli::Json(text)
                                      : cli::Json(std::atoi(text.c_str() + colon + 1));
  }
  return *value;
}

// The table of "All candidates...": {"heading", "refusal", "columns": [{"heading", "right"}],
// "rows": [{"row": N, "cells": [...], "sort": [...]}]}, the rows in the dialog's order, numbered
// from 1 as --apply-candidate takes them.
std::string CandidatesTable(const cli::Session& session) {
  const cli::CandidateColumns table = cli::BuildCandidateColumns(session);
  const cli::Json raw = cli::CandidatesJson(session);
  cli::Json document = {{"heading", table.heading}, {"refusal", table.refusal}};
  cli::Json& columns = document["columns"] = cli::Json::array();
  for (const cli::CandidateColumn& column : table.columns) {
    columns.push_back({{"heading", column.heading}, {"right", column.rightAligned}});
  }
  cli::Json& rows = document["rows"] = cli::Json::array();
  for (std::size_t i = 0; i < table.rows && i < raw.size(); ++i) {
    cli::Json cells = cli::Json::array();
    cli::Json sort = cli::Json::array();
    for (const cli::CandidateColumn& column : table.columns) {
      cells.push_back(column.cells[i]);
      sort.push_back(SortKey(raw[i], column, i));
    }
    rows.push_back({{"row", i + 1}, {"cells", std::move(cells)}, {"sort", std::move(sort)}});
  }
  return cli::WriteJsonInline(document);
}

}  // namespace

void PageDialogs::ShowSourceCode(SourceLanguage language) {
  constexpr std::array<std::string_view, 5> kNames = {"basic", "pascal", "c", "picbasic",
                                                      "assembler"};
  opened_ = "source-code " + std::string(kNames[static_cast<std::size_t>(language)]);
}

Engine::Engine() {
  Start();
}

void Engine::Start() {
  session_.reset();
  session_.emplace(&dialogs_);
  dialogs_.Take();
}

std::string Engine::Click(std::string_view name) {
  Control* control = FindControl(*session_, name);
  if (!control) {
    return NoSuchControl(name);
  }
  if (std::string why = Unusable(*control, "click"); !why.empty()) {
    return why;
  }
  switch (control->Kind()) {
    case ControlKind::OptionButton:
      static_cast<ui::OptionButton*>(control)->UserClick();
      return {};
    case ControlKind::CommandButton:
      static_cast<ui::CommandButton*>(control)->UserClick();
      return {};
    case ControlKind::CheckBox:
      static_cast<ui::CheckBox*>(control)->UserClick();
      return {};
    case ControlKind::Label:
      static_cast<ui::Label*>(control)->UserClick();
      return {};
    default:
      return control->Name() + " takes no click";
  }
}

std::string Engine::Edit(std::string_view name, std::string_view text) {
  Control* control = FindControl(*session_, name);
  if (!control || control->Kind() != ControlKind::TextBox) {
    return NoSuchControl(name);
  }
  auto* box = static_cast<ui::TextBox*>(control);
  if (std::string why = Unusable(*box, "edit"); !why.empty()) {
    return why;
  }
  if (box->Locked()) {
    return "cannot edit " + box->Name() + ": it is read-only";
  }
  box->UserFocus();
  box->UserEdit(text);
  return {};
}

std::string Engine::Choose(std::string_view name, int index) {
  Control* control = FindControl(*session_, name);
  if (!control) {
    return NoSuchControl(name);
  }
  if (control->Kind() == ControlKind::TabStrip) {
    auto* strip = static_cast<ui::TabStrip*>(control);
    if (index < 0 || index >= static_cast<int>(strip->Tabs().size()) ||
        !strip->TabVisible(index + 1)) {
      return "no tab " + std::to_string(index) + " shown on " + strip->Name();
    }
    strip->UserSelect(index + 1);
    return {};
  }
  if (control->Kind() != ControlKind::ComboBox) {
    return control->Name() + " is no list";
  }
  auto* list = static_cast<ui::ComboBox*>(control);
  if (std::string why = Unusable(*list, "choose from"); !why.empty()) {
    return why;
  }
  if (index < 0 || index >= list->ItemCount()) {
    return "no entry " + std::to_string(index) + " in " + list->Name();
  }
  list->UserSelect(index);
  return {};
}

std::string Engine::Move(std::string_view name, int value) {
  Control* control = FindControl(*session_, name);
  if (!control || control->Kind() != ControlKind::Slider) {
    return NoSuchControl(name);
  }
  auto* slider = static_cast<ui::Slider*>(control);
  if (std::string why = Unusable(*slider, "move"); !why.empty()) {
    return why;
  }
  slider->UserMove(value);
  return {};
}

std::string Engine::Act(std::string_view option, std::string_view argument) {
  const cli::ActionOption* action = cli::FindActionOption(option);
  if (!action) {
    return core::ShownArgument(option) + ": unknown option (see --help)";
  }
  std::string why = action->perform(*session_, argument);
  session_->Corrections().clear();
  return why;
}

std::string Engine::Output(std::string_view what, std::string_view argument) const {
  const cli::Session& session = *session_;
  if (what == "json") {
    return cli::BuildJson(session);
  }
  if (what == "listing") {
    int box = cli::VisibleListingBox(session);
    if (argument.size() == 1 && argument[0] >= '0' && argument[0] <= '6') {
      box = argument[0] - '0';
    }
    return session.Form().txtTimer[static_cast<std::size_t>(box)].Text();
  }
  if (what == "program") {
    const std::optional<output::ProgramLanguage> language = output::ProgramLanguageNamed(argument);
    return language ? output::BuildProgram(session.Form().Inputs(), *language) : std::string();
  }
  if (what == "candidates") {
    return cli::WriteJsonInline(cli::CandidatesJson(session));
  }
  if (what == "candidates-table") {
    return CandidatesTable(session);
  }
  if (what == "candidates-text") {
    return cli::BuildCandidatesText(session);
  }
  if (what == "csv") {
    return exports::CandidatesCsv(session.Form().ListCandidates());
  }
  if (what == "chip") {
    return cli::BuildChipText(session);
  }
  if (what == "report") {
    return cli::BuildReport(session);
  }
  if (what == "configuration") {
    return config::WriteConfiguration(session.Form().CaptureConfiguration());
  }
  if (what == "link") {
    return cli::BuildLink(session);
  }
  if (what == "about") {
    return cli::WriteJsonInline({{"title", build::kProductName},
                                 {"version", build::kVersion},
                                 {"copyright", build::kCopyright},
                                 {"homepage", build::kHomepage},
                                 {"mail", build::kMail}});
  }
  if (what == "oscillator-modes") {
    cli::Json modes = cli::Json::array();
    for (const ui::OscillatorMode& mode : ui::OscillatorModes()) {
      modes.push_back(
          {{"frame", mode.frame}, {"caption", mode.caption}, {"description", mode.description}});
    }
    return cli::WriteJsonInline(modes);
  }
  if (what == "example") {
    return output::ExampleText(argument == "18" ? output::ExampleSeries::Pic18
                                                : output::ExampleSeries::Pic16);
  }
  return {};
}

std::string Engine::OpenConfiguration(std::string_view text) {
  const config::ReadResult read = config::ReadConfiguration(text);
  if (!read.configuration) {
    return read.problem;
  }
  return session_->Form().ApplyConfiguration(*read.configuration);
}

std::string Engine::OpenLink(std::string_view link) {
  const config::ReadResult read = config::ReadConfigurationLink(link);
  if (!read.configuration) {
    return read.problem;
  }
  return session_->Form().ApplyConfiguration(*read.configuration);
}

std::string Engine::Pwm(std::string_view options) const {
  const cli::Json asked = cli::Json::parse(options, nullptr, false);
  if (!asked.is_object()) {
    return cli::WriteJsonInline({{"problem", "no PWM options"}});
  }
  cli::PwmOptions pwm;
  for (const auto& [option, argument] : asked.items()) {
    const cli::PwmOptionSpec* known = cli::FindPwmOption(option);
    if (!known || !argument.is_string()) {
      return cli::WriteJsonInline({{"problem", core::ShownArgument(option) + ": unknown option"}});
    }
    const std::string text = argument.get<std::string>();
    if (std::string why = known->read(text, pwm); !why.empty()) {
      return cli::WriteJsonInline(
          {{"problem", option + " " + core::ShownArgument(text) + ": " + why}});
    }
  }
  if (!pwm.asked) {
    return cli::WriteJsonInline({{"problem", "--pwm-frequency: missing"}});
  }
  const ui::PwmAnswer answer = cli::AnswerPwm(*session_, pwm);
  return cli::WriteJsonInline(
      {{"text", cli::BuildPwmText(answer)},
       {"listing",
        output::BuildPwmListing(answer.OutputInputs(), session_->Form().Values().LanguageTokens)},
       {"asm", output::BuildPwmProgram(answer.OutputInputs(), output::ProgramLanguage::Assembler)},
       {"xc8", output::BuildPwmProgram(answer.OutputInputs(), output::ProgramLanguage::Xc8)}});
}

DriverRun RunDriver(const std::vector<std::string>& arguments) {
  std::vector<std::string> line{"tickwright-cli"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : line) {
    pointers.push_back(argument.data());
  }
  pointers.push_back(nullptr);
  std::ostringstream out;
  std::ostringstream err;
  DriverRun run;
  run.status = cli::Run(static_cast<int>(line.size()), pointers.data(), out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace tw::web
