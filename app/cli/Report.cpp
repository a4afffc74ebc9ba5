#include "app/cli/Report.h"

#include <algorithm>
#include <array>

#include "app/cli/Candidates.h"
#include "app/cli/Json.h"
#include "config/ConfigurationLink.h"

namespace tw::cli {

namespace {

using ui::BackColor;
using ui::Control;
using ui::ControlKind;
using ui::frmCalculator;

// ---- readable report ----

// Labels and values line up in two columns; the width counts characters, not bytes ("µs").
constexpr int kLabelWidth = 30;

void AppendRow(std::string& out, std::string_view indent, std::string_view label,
               std::string_view value) {
  const std::size_t start = out.size();
  out += indent;
  out += label;
  if (!label.ends_with(':')) {
    out += ':';
  }
  const int used = ui::CharacterCount(std::string_view(out).substr(start));
  out.append(static_cast<std::size_t>(std::max(1, kLabelWidth - used)), ' ');
  out += value;
  out += '\n';
}

std::string WithUnit(std::string_view value, std::string_view unit) {
  std::string text(value);
  text += ' ';
  text += unit;
  return text;
}

// Window texts end their lines with CR LF; a terminal wants LF. Continuation lines are indented.
void AppendLines(std::string& out, std::string_view text, std::string_view indent) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find("\r\n", start);
    const bool last = end == std::string_view::npos;
    if (last) {
      end = text.size();
    }
    if (start > 0) {
      out += indent;
    }
    out.append(text.substr(start, end - start));
    out += '\n';
    if (last) {
      break;
    }
    start = end + 2;
    if (start == text.size()) {
      break;
    }
  }
}

void AppendResult(std::string& out, const frmCalculator& form) {
  out += form.frResult.Caption();
  out += '\n';
  AppendRow(out, "  ", form.Label4.Caption(),
            WithUnit(form.lblClockFreq.Caption(), form.LabelHz2.Caption()));
  AppendRow(out, "  ", form.lblFrequency.Caption(),
            WithUnit(form.lblFreq.Caption(), form.LabelHz.Caption()));
  AppendRow(out, "  ", form.lblInstruction.Caption(),
            WithUnit(form.lblCycle.Caption(), form.LabelCycle.Caption()));
  AppendRow(out, "", form.frInterrupt.Caption(),
            WithUnit(form.lblInterrupt.Caption(), form.btnInterrupt.Caption()));
  AppendRow(out, "", form.frFrequency.Caption(),
            WithUnit(form.lblHz.Caption(), form.btnHertz.Caption()));
  std::string counts = form.lblToInterrupt.Caption();
  if (form.lblAdjust.Visible()) {
    counts += " (" + form.lblAdjust.Caption() + ")";
  }
  AppendRow(out, "", form.lblTicks2Int.Caption(), counts);
}

// The chip line as the window shows it: the period and its difference, the causes, the mend.
void AppendChip(std::string& out, const frmCalculator& form) {
  for (const std::string& line : form.ChipLines()) {
    out += line;
    out += '\n';
  }
}

void AppendValues(std::string& out, const frmCalculator& form) {
  const auto pair = [](const ui::TextBox& high, const ui::TextBox& low) {
    return "TMRH " + high.Text() + "  TMRL " + low.Text();
  };
  out += form.frValues.Caption();
  out += '\n';
  AppendRow(out, "  ", "HEX", pair(form.txtHexH, form.txtHexL));
  AppendRow(out, "  ", "DEC", pair(form.txtDecH, form.txtDecL));
  AppendRow(out, "  ", "BIN", form.txtBin.Text());
}

void AppendLimits(std::string& out, const frmCalculator& form) {
  const auto range = [](const ui::Label& min, const ui::Label& minUnit, const ui::Label& max,
                        const ui::Label& maxUnit) {
    return "min. " + WithUnit(min.Caption(), minUnit.Caption()) + ", max. " +
           WithUnit(max.Caption(), maxUnit.Caption());
  };
  out += form.FrMinMax.Caption();
  out += '\n';
  AppendRow(out, "  ", "Period", range(form.lblMin, form.lblMinTxt, form.lblMax, form.lblMaxTxt));
  AppendRow(out, "  ", "Frequency",
            range(form.lblMinFreq, form.lblMinTxtFreq, form.lblMaxFreq, form.lblMaxTxtFreq));
}

void AppendMessages(std::string& out, const ui::RecordingMessageBox& messages) {
  if (messages.shown.empty()) {
    out += "Messages: none\n";
    return;
  }
  out += "Messages\n";
  for (const ui::RecordingMessageBox::Shown& shown : messages.shown) {
    out += "  [";
    out += ui::IconName(shown.icon);
    out += "] ";
    out += shown.title;
    out += ": ";
    AppendLines(out, shown.text, "    ");
  }
}

// ---- JSON ----

// The text boxes whose background the program colours (the scaler bit boxes).
constexpr std::array<std::string_view, 2> kColouredBoxes = {"txtPreBits", "txtPostBits"};

std::string_view ColourName(BackColor colour) {
  return colour == BackColor::Yellow ? "yellow" : "window";
}

Json ControlJson(const Control& control) {
  Json json = Json::object();
  switch (control.Kind()) {
    case ControlKind::TextBox: {
      const auto& box = static_cast<const ui::TextBox&>(control);
      json["text"] = box.Text();
      json["enabled"] = box.Enabled();
      json["visible"] = box.Visible();
      if (std::find(kColouredBoxes.begin(), kColouredBoxes.end(), box.Name()) !=
          kColouredBoxes.end()) {
        json["backColor"] = ColourName(box.Back());
      }
      break;
    }
    case ControlKind::Label: {
      const auto& label = static_cast<const ui::Label&>(control);
      json["caption"] = label.Caption();
      json["visible"] = label.Visible();
      break;
    }
    case ControlKind::Frame: {
      const auto& frame = static_cast<const ui::Frame&>(control);
      json["caption"] = frame.Caption();
      json["visible"] = frame.Visible();
      json["enabled"] = frame.Enabled();
      break;
    }
    case ControlKind::OptionButton: {
      const auto& button = static_cast<const ui::OptionButton&>(control);
      json["caption"] = button.Caption();
      json["value"] = button.Value();
      json["enabled"] = button.Enabled();
      json["visible"] = button.Visible();
      json["bold"] = button.Bold();
      break;
    }
    case ControlKind::CheckBox: {
      const auto& box = static_cast<const ui::CheckBox&>(control);
      json["caption"] = box.Caption();
      json["value"] = box.Value();
      json["enabled"] = box.Enabled();
      json["visible"] = box.Visible();
      break;
    }
    case ControlKind::ComboBox: {
      const auto& list = static_cast<const ui::ComboBox&>(control);
      json["text"] = list.Text();
      json["listIndex"] = list.ListIndex();
      json["items"] = list.Items();
      json["enabled"] = list.Enabled();
      json["backColor"] = ColourName(list.Back());
      break;
    }
    case ControlKind::CommandButton: {
      const auto& button = static_cast<const ui::CommandButton&>(control);
      json["caption"] = button.Caption();
      json["enabled"] = button.Enabled();
      json["visible"] = button.Visible();
      break;
    }
    case ControlKind::Slider: {
      const auto& slider = static_cast<const ui::Slider&>(control);
      json["value"] = slider.Value();
      json["max"] = slider.Max();
      json["selStart"] = slider.SelStart();
      break;
    }
    case ControlKind::TabStrip: {
      const auto& tabs = static_cast<const ui::TabStrip&>(control);
      json["value"] = tabs.Selected();
      json["items"] = tabs.Tabs();
      // The tabs the strip shows: TIMER4..TIMER6 only with a device that has those timers.
      Json shown = Json::array();
      for (std::size_t i = 0; i < tabs.Tabs().size(); ++i) {
        if (tabs.TabVisible(static_cast<int>(i) + 1)) {
          shown.push_back(tabs.Tabs()[i]);
        }
      }
      json["visibleItems"] = std::move(shown);
      break;
    }
    case ControlKind::PictureBox:
      json["visible"] = control.Visible();
      break;
  }
  return json;
}

// What the chip makes of the program, as of the last recalculation.
Json ChipJson(const frmCalculator& form) {
  const chip::ChipResult& chip = form.Chip();
  const auto optional = [](const auto& value) { return value ? Json(*value) : Json(nullptr); };
  Json json = Json::object();
  json["device"] = chip.device;
  json["clock"] = chip::ClockName(chip.clock);
  json["interrupts"] = chip.interrupts;
  json["cycles"] = optional(chip.cycles);
  json["periodNs"] = optional(chip.periodNs);
  json["shownPeriodNs"] = chip.shownPeriodNs;
  json["errorPercent"] = optional(chip.errorPercent);
  json["causes"] = chip.Codes();
  json["text"] = chip.text;
  return json;
}

}  // namespace

std::string BuildChipText(const Session& session) {
  std::string out;
  AppendChip(out, session.Form());
  return out;
}

int VisibleListingBox(const Session& session) {
  const frmCalculator& form = session.Form();
  for (std::size_t i = 0; i < form.txtTimer.size(); ++i) {
    if (form.txtTimer[i].Visible()) {
      return static_cast<int>(i);
    }
  }
  return form.SelectedTimerTab() - 1;
}

std::string BuildReport(const Session& session) {
  const frmCalculator& form = session.Form();
  std::string out;
  out.reserve(8192);
  AppendResult(out, form);
  AppendChip(out, form);
  AppendValues(out, form);
  AppendLimits(out, form);
  out += '\n';
  AppendMessages(out, session.Messages());
  // The line under the search boxes after an inexact search.
  if (form.lblCloser.Visible()) {
    out += form.lblCloser.Caption();
    out += " (--apply-closer sets it)\n";
  }
  const auto box = static_cast<std::size_t>(VisibleListingBox(session));
  if (box < form.txtTimer.size()) {
    // The tab of each box names it: "TIMER0" for txtTimer(0).
    const std::vector<std::string>& tabs = form.Ts1.Tabs();
    out += "\nListing ";
    out += box < tabs.size() ? tabs[box] : form.txtTimer[box].Name();
    out += '\n';
    if (const std::string& listing = form.txtTimer[box].Text(); !listing.empty()) {
      AppendLines(out, listing, "");
    }
  }
  return out;
}

Json StateJson(const Session& session, bool candidates) {
  Json document = Json::object();
  Json& controls = document["controls"] = Json::object();
  for (const Control* control : session.Form().Controls()) {
    controls[control->Name()] = ControlJson(*control);
  }
  // The device the listings are written for: a device's name, or "Any PIC16" / "Any PIC18".
  document["device"] = session.Form().cbDevice.Text();
  // The selected timer, 0..6, as the timer buttons number it.
  document["timer"] = session.Form().CurrentTimer();
  Json& messages = document["messages"] = Json::array();
  for (const ui::RecordingMessageBox::Shown& shown : session.Messages().shown) {
    messages.push_back(
        {{"icon", ui::IconName(shown.icon)}, {"title", shown.title}, {"text", shown.text}});
  }
  document["chip"] = ChipJson(session.Form());
  if (candidates) {
    document["candidates"] = CandidatesJson(session);
  }
  return document;
}

std::string BuildLink(const Session& session) {
  return std::string(config::kLinkPage) + "#" +
         config::WriteConfigurationLink(session.Form().CaptureConfiguration());
}

std::string BuildJson(const Session& session, bool candidates) {
  return WriteJson(StateJson(session, candidates));
}

}  // namespace tw::cli
