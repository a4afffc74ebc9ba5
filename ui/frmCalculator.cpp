#include "ui/frmCalculator.h"

#include <initializer_list>

#include "core/Oscillator.h"
#include "tickwright/BuildSettings.h"
#include "timers/TimerCatalogue.h"

namespace tw::ui {

namespace {

constexpr const char* kUnitToolTip = "Click here for change measure unit";

}  // namespace

frmCalculator::frmCalculator(ProgramValues& values, MessageBoxService& messages,
                             DialogHost* dialogs)
    : values_(values), messages_(messages), dialogs_(dialogs) {
  CreateControls();
  WireHandlers();
}

void frmCalculator::CreateControls() {
  for (std::size_t i = 0; i < core::kOscillatorPresets.size(); ++i) {
    opFreq.Add("opFreq(" + std::to_string(i) + ")",
               std::string(core::kOscillatorPresets[i].caption), freqGroup);
  }
  for (int i = 0; i < timers::kTimerCount; ++i) {
    OptionButton& button =
        opTmr.Add("opTmr(" + std::to_string(i) + ")", "Timer" + std::to_string(i), timerGroup);
    if (i >= timers::kSeriesTimerCount) {
      // Timer4..Timer6 come with a device that has them; until then they are hidden and disabled.
      button.SetVisible(false);
      button.SetEnabled(false);
    }
  }
  opTmr[0].SetValue(true);
  opMode.Add("opMode(0)", "8-Bit", modeGroup);
  opMode.Add("opMode(1)", "16-Bit", modeGroup);
  for (std::size_t i = 0; i < opMode.size(); ++i) {
    // The counter mode reacts only when the selected mode really changes.
    opMode[i].SetClickOnlyOnChange(true);
  }
  opMode[0].SetValue(true);
  opMode[0].SetBold(true);

  chkFosc.SetToolTip("disable/enable Fosc/4");
  txtFreq.SetToolTip("Only numbers from 0 to 64000000");
  txtFreq.SetMaxLength(8);
  cmdCrystalModes.SetVisible(false);
  frMode.SetToolTip("In PIC18 Series you can use the Timer0 in both modes");

  txtPreBits.SetLocked(true);
  cbPre.SetToolTip("Select Prescaler");
  FillPrescalerList(0);
  lblWDT.SetVisible(false);
  txtPostBits.SetLocked(true);
  txtPostBits.SetEnabled(false);
  cbPost.SetToolTip("Select Postscaler");
  for (const std::string_view ratio : timers::kPostscalerRatios) {
    cbPost.AddItem(std::string(ratio));
  }
  cbPost.SetEnabled(false);

  for (Label* unit : {&LabelHz2, &LabelHz, &LabelCycle}) {
    unit->SetToolTip(kUnitToolTip);
  }
  for (CommandButton* unit : {&btnInterrupt, &btnHertz, &btnSearchInt, &btnSearchHertz}) {
    unit->SetToolTip(kUnitToolTip);
  }
  txtHyperlink.SetToolTip("Click here to check on homepage for update.");

  sl1.SetTickFrequency(10);
  lblAdjust.SetVisible(false);
  chkPR2.SetEnabled(false);

  cmdSearch.SetDefault(true);
  cmdProgram.SetToolTip("The whole program for this timer, in assembler or XC8");
  cmdPwm.SetToolTip(
      "PR2, prescaler and duty value for a PWM frequency and duty from Timer2 and the CCP module");
  cmdChipRemedy.SetVisible(false);
  txtSearchInt.SetToolTip("Only valid numbers");
  txtSearchFreq.SetToolTip("Only valid numbers");

  // Sentences for the controls that came without a tool tip: what each one does.
  chkUseScaler.SetToolTip(
      "Tick to make SEARCH keep the selected prescaler and postscaler and compute only the "
      "preload.");
  chkTMR0.SetToolTip("Tick to count the two cycles lost at each write to TMR0 into the period.");
  chkPR2.SetToolTip(timers::MatchAdjustToolTip(2));
  for (Control* timeout : std::initializer_list<Control*>{&slTimeout, &txtTimeout}) {
    timeout->SetToolTip(
        "The cycles your interrupt routine takes before it writes the timer again (0 to 15), "
        "counted into every period.");
  }
  txtOverhead.SetToolTip(
      "Further cycles of your interrupt routine (up to 32767), counted into every period.");
  lblCloser.SetVisible(false);
  cmdApplyCloser.SetVisible(false);
  lblCloser.SetToolTip(
      "SEARCH keeps to its own way of choosing; \"All candidates...\" lists every setting.");
  cmdApplyCloser.SetToolTip("Sets this candidate's scalers and register value.");
  cmdHelp.SetToolTip("Opens a short guide to this window (F1).");
  frSearch.SetToolTip(
      "Type a wanted interrupt period or frequency, click its unit to step it, then click "
      "SEARCH to set the scalers and the preload for it.");

  for (const output::LanguageEntry& language : output::kLanguages) {
    cbComment.AddItem(std::string(language.name));
  }
  // The list shows "mikroBasic" from the start, before any handler is wired: the start-up
  // tokens already match it.
  cbComment.SetListIndex(0);

  cbDevice.SetToolTip("Choose your PIC, or any device of a series; type to narrow the list");
  cbDevice.AddItem(std::string(devices::kAnyPic16));
  cbDevice.AddItem(std::string(devices::kAnyPic18));
  for (const devices::Device& device : devices::AllDevices()) {
    cbDevice.AddItem(std::string(device.name));
  }
  cbDevice.SetListIndex(0);
  cbDevice.SetEditable(true);

  for (TextBox* box : {&txtHexH, &txtHexL, &txtDecH, &txtDecL, &txtBin}) {
    box->SetLocked(true);
  }
  frCode.SetToolTip("Should be available in Version 1.0");
  for (CommandButton* button : {&cmdBasic, &cmdPascal, &cmdC, &cmdPicbasic, &cmdAssembler}) {
    button->SetEnabled(false);
  }
  chkInclude.SetEnabled(false);

  for (int i = 0; i < timers::kTimerCount; ++i) {
    TextBox& box = txtTimer.Add("txtTimer(" + std::to_string(i) + ")");
    box.SetMultiLine(true);
    box.SetLocked(true);
  }
  for (int tab = timers::kSeriesTimerCount + 1; tab <= timers::kTimerCount; ++tab) {
    Ts1.SetTabVisible(tab, false);
  }
  p1.SetVisible(false);

  // Every control once, in screen order: band by band, each band left to right, the listing
  // last. Tab walks them in this order and the driver reports them in it.
  const auto add = [this](std::initializer_list<Control*> controls) {
    controls_.insert(controls_.end(), controls);
  };
  const auto addEach = [this](auto& array) {
    for (std::size_t i = 0; i < array.size(); ++i) {
      controls_.push_back(&array[i]);
    }
  };
  add({&frInput});
  addEach(opFreq);
  add({&chkFosc, &txtFreq, &lblInputOSC});
  add({&frTimers});
  addEach(opTmr);
  add({&cmdCrystalModes, &frMode, &opMode[0], &opMode[1]});
  add({&FrPrescaler, &txtPreBits, &cbPre, &lblWDT, &lblOff1});
  add({&frPostscaler, &txtPostBits, &cbPost, &lblOff2, &chkUseScaler});
  add({&frResult, &lblClockFreq, &LabelHz2, &Label4, &lblFreq, &LabelHz, &lblFrequency, &lblCycle,
       &LabelCycle, &lblInstruction});
  // "Help" stands under "Reset values".
  add({&txtHyperlink, &cmdInfo, &cmdResetData, &cmdHelp, &cmdExit});
  add({&frPreload, &sl1, &cmdSl1Min, &cmdSl1Max, &cmdL, &cmdR, &txtRegVal, &lblTicks2Int,
       &lblToInterrupt, &lblAdjust});
  add({&frAdjust, &chkTMR0, &lblNoteTMR0, &chkPR2, &lblNotePR2});
  add({&frTimeout, &slTimeout, &txtTimeout, &frOverhead, &txtOverhead, &lblISRMax});
  add({&frInterrupt, &lblInterrupt, &btnInterrupt, &frFrequency, &lblHz, &btnHertz});
  // The chip line lies under the interrupt period.
  add({&frChip, &lblChipPeriod, &lblChipUnit, &lblChipError, &lblChipCauses, &cmdChipRemedy});
  add({&FrMinMax, &lblMin, &lblMax, &lblMinTxt, &lblMaxTxt, &lblMinFreq, &lblMaxFreq,
       &lblMinTxtFreq, &lblMaxTxtFreq});
  // "Program..." and "PWM..." under "All candidates...", the closer candidate's line under the
  // search boxes.
  add({&frSearch, &cmdSearch, &cmdCandidates, &cmdProgram, &cmdPwm, &txtSearchInt, &btnSearchInt,
       &lblOr, &txtSearchFreq, &btnSearchHertz, &lblCloser, &cmdApplyCloser});
  add({&FrLanguage, &cbComment});
  add({&frValues, &txtHexH, &txtHexL, &txtDecH, &txtDecL, &txtBin});
  add({&frAttention, &opPIC16, &opPIC18, &cbDevice});
  add({&frCode, &cmdBasic, &cmdPascal, &cmdC, &cmdPicbasic, &cmdAssembler, &chkInclude, &Ts1});
  addEach(txtTimer);
  add({&p1});
}

void frmCalculator::WireHandlers() {
  for (std::size_t i = 0; i < opFreq.size(); ++i) {
    opFreq[i].OnClick = [this, i] { opFreq_Click(static_cast<int>(i)); };
  }
  txtFreq.OnChange = [this] { txtFreq_Change(); };
  txtFreq.OnUserEdited = [this] { txtFreq_UserEdited(); };
  chkFosc.OnClick = [this] { chkFosc_Click(); };

  for (std::size_t i = 0; i < opTmr.size(); ++i) {
    opTmr[i].OnClick = [this, i] { opTmr_Click(static_cast<int>(i)); };
  }
  for (std::size_t i = 0; i < opMode.size(); ++i) {
    opMode[i].OnClick = [this, i] { opMode_Click(static_cast<int>(i)); };
  }
  opPIC16.OnClick = [this] { opPIC16_Click(); };
  opPIC18.OnClick = [this] { opPIC18_Click(); };
  cbDevice.OnClick = [this] { cbDevice_Click(); };
  cbDevice.OnNoMatch = [this] { cbDevice_NoMatch(); };
  Ts1.OnClick = [this] { Ts1_Click(); };
  cbPre.OnClick = [this] { cbPre_Click(); };
  cbPost.OnClick = [this] { cbPost_Click(); };

  sl1.OnUserMove = [this] { sl1_Scroll(); };
  cmdL.OnClick = [this] { cmdL_Click(); };
  cmdR.OnClick = [this] { cmdR_Click(); };
  cmdSl1Max.OnClick = [this] { cmdSl1Max_Click(); };
  cmdSl1Min.OnClick = [this] { cmdSl1Min_Click(); };
  txtRegVal.OnChange = [this] { txtRegVal_Change(); };
  chkTMR0.OnClick = [this] { chkTMR0_Click(); };
  chkPR2.OnClick = [this] { chkPR2_Click(); };
  txtOverhead.OnChange = [this] { txtOverhead_Change(); };
  txtTimeout.OnChange = [this] { txtTimeout_Change(); };
  slTimeout.OnUserMove = [this] { slTimeout_Scroll(); };

  btnInterrupt.OnClick = [this] { PeriodUnitStep(); };
  btnSearchInt.OnClick = [this] { PeriodUnitStep(); };
  btnHertz.OnClick = [this] { FrequencyUnitStep(); };
  btnSearchHertz.OnClick = [this] { FrequencyUnitStep(); };
  LabelCycle.OnClick = [this] { LabelCycle_Click(); };
  LabelHz.OnClick = [this] { ClockUnit_Click(LabelHz); };
  LabelHz2.OnClick = [this] { ClockUnit_Click(LabelHz2); };
  lblInputOSC.OnClick = [this] { lblInputOSC_Click(); };
  lblInputOSC.OnChange = [this] { lblInputOSC_Change(); };
  lblInterrupt.OnChange = [this] { lblInterrupt_Change(); };
  lblHz.OnChange = [this] { lblHz_Change(); };
  lblClockFreq.OnChange = [this] { lblClockFreq_Change(); };

  cmdSearch.OnClick = [this] { cmdSearch_Click(); };
  cmdCandidates.OnClick = [this] { cmdCandidates_Click(); };
  cmdApplyCloser.OnClick = [this] { cmdApplyCloser_Click(); };
  cmdProgram.OnClick = [this] { cmdProgram_Click(); };
  cmdPwm.OnClick = [this] { cmdPwm_Click(); };
  cmdChipRemedy.OnClick = [this] { cmdChipRemedy_Click(); };
  txtSearchInt.OnChange = [this] { txtSearchInt_Change(); };
  txtSearchFreq.OnChange = [this] { txtSearchFreq_Change(); };
  cbComment.OnClick = [this] { cbComment_Click(); };

  cmdInfo.OnClick = [this] { cmdInfo_Click(); };
  cmdResetData.OnClick = [this] { cmdResetData_Click(); };
  cmdExit.OnClick = [this] { cmdExit_Click(); };
  cmdCrystalModes.OnClick = [this] { cmdCrystalModes_Click(); };
  cmdHelp.OnClick = [this] { cmdHelp_Click(); };
  using Language = DialogHost::SourceLanguage;
  cmdBasic.OnClick = [this] { cmdSourceCode_Click(Language::Basic); };
  cmdPascal.OnClick = [this] { cmdSourceCode_Click(Language::Pascal); };
  cmdC.OnClick = [this] { cmdSourceCode_Click(Language::C); };
  cmdPicbasic.OnClick = [this] { cmdSourceCode_Click(Language::PicBasic); };
  cmdAssembler.OnClick = [this] { cmdSourceCode_Click(Language::Assembler); };

  // The thirteen value boxes select their whole text when they receive the focus, so that
  // typing replaces the value.
  for (TextBox* box :
       {&txtPostBits, &txtPreBits, &txtFreq, &txtRegVal, &txtHexH, &txtHexL, &txtDecH, &txtDecL,
        &txtBin, &txtOverhead, &txtSearchInt, &txtSearchFreq, &txtTimeout}) {
    box->OnGotFocus = [this, box] { SelectWholeText(*box); };
  }
}

Control* frmCalculator::FindControl(std::string_view name) const {
  for (Control* control : controls_) {
    if (control->Name() == name) {
      return control;
    }
  }
  return nullptr;
}

void frmCalculator::Form_Load() {
  ClearTimerMemory();
  // The homepage link: the front end gives it the link's look and target.
  txtHyperlink.SetText("Homepage");
  txtHyperlink.SetLocked(true);
  p1.Move(0, 0);
  baseCaption_ =
      std::string(build::kProductName) + " " + build::kVersion + " - " + values_.copyright;
  caption_ = baseCaption_;
  if (OnCenterWindow) {
    OnCenterWindow();
  }
  for (std::size_t i = 1; i < txtTimer.size(); ++i) {
    txtTimer[i].SetVisible(false);
  }
  SelectedTimerTab_ = 1;
  Ts1.Select(1);
  txtTimer[static_cast<std::size_t>(SelectedTimerTab_ - 1)].SetVisible(true);
  SetDefaults();
  opTmr_Click(0);
  Recalculate();
  keptInputs_ = CaptureConfiguration();
}

void frmCalculator::SetDefaults() {
  // Back to "Any PIC16" first, so that every timer is offered again; at start-up it is chosen
  // already and nothing runs.
  if (Device_ != nullptr || cbDevice.ListIndex() != 0) {
    cbDevice.SetListIndex(0);
  }
  LabelHz2.SetCaption("MHz");
  opFreq[core::kDefaultPreset].SetValue(true);
  chkFosc.SetValue(0);
  opTmr[0].SetValue(true);
  opPIC16.SetValue(true);
  ResetTimerInputs();
  ClearTimerMemory();
  // Selecting Timer0 above restores Timer0's remembered Fosc/4 state; the defaults promise it
  // cleared whatever timer was selected.
  chkFosc.SetValue(0);
}

MessageAnswer frmCalculator::Message(std::string_view text, MessageIcon icon,
                                     MessageButtons buttons) {
  return messages_.Show(text, icon, buttons, values_.productName);
}

core::Series frmCalculator::SelectedSeries() const {
  if (opPIC16.Value()) {
    return core::Series::Pic16;
  }
  if (opPIC18.Value()) {
    return core::Series::Pic18;
  }
  return core::Series::None;
}

void frmCalculator::cmdInfo_Click() {
  if (dialogs_ != nullptr) {
    dialogs_->ShowAbout();
  }
}

void frmCalculator::cmdCrystalModes_Click() {
  if (dialogs_ != nullptr) {
    dialogs_->ShowOscModes();
  }
}

void frmCalculator::cmdHelp_Click() {
  if (dialogs_ != nullptr) {
    dialogs_->ShowHelp();
  }
}

void frmCalculator::cmdSourceCode_Click(DialogHost::SourceLanguage language) {
  if (dialogs_ != nullptr) {
    dialogs_->ShowSourceCode(language);
  }
}

void frmCalculator::cmdResetData_Click() {
  if (Message("Please confirm to reset all values.   ", MessageIcon::Question,
              MessageButtons::OkCancel) != MessageAnswer::Ok) {
    return;
  }
  SetDefaults();
  Recalculate();
}

void frmCalculator::cmdExit_Click() {
  if (Message("Please confirm to exit this programm!   ", MessageIcon::Question,
              MessageButtons::OkCancel) != MessageAnswer::Ok) {
    return;
  }
  closed_ = true;
  if (OnClose) {
    OnClose();
  }
}

void frmCalculator::SelectWholeText(TextBox& box) {
  box.SelectAll();
}

}  // namespace tw::ui
