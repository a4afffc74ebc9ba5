#pragma once

// The main window: its controls (in the display-free control model) and its handlers, named as
// the events are. The handlers are split over several files by concern; the class stays one.
//   frmCalculator.cpp            controls, loading, defaults, window commands, focus
//   frmCalculator_recalc.cpp     ReadScalers, Recalculate
//   frmCalculator_units.cpp      unit steps, clock frequencies, self-formatting labels
//   frmCalculator_oscillator.cpp presets, frequency box, Fosc/4
//   frmCalculator_timers.cpp     series, mode, timer and tab selection, scalers
//   frmCalculator_preload.cpp    preload controls, adjustments, ISR cycles, per-timer memory
//   frmCalculator_search.cpp     search boxes and the two searches
//   frmCalculator_candidates.cpp every candidate of the search, and applying one
//   frmCalculator_chip.cpp       the chip line, its remedy and the program of the listing
//   frmCalculator_listing.cpp    TextOutput and the listing language
//   frmCalculator_configuration.cpp  configuration files: capture, apply, open and save

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chip/ChipModel.h"

#include "config/Configuration.h"
#include "core/Calculation.h"
#include "devices/Devices.h"
#include "output/Listing.h"
#include "output/Program.h"
#include "search/Candidates.h"
#include "search/SearchLimits.h"
#include "timers/TimerCatalogue.h"
#include "timers/TimerSettingsMemory.h"
#include "ui/DialogHost.h"
#include "ui/ProgramValues.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Services.h"

namespace tw::ui {

// Like controls sharing one name with an index: opFreq(0) .. opFreq(16).
template <class T>
class ControlArray {
 public:
  T& operator[](std::size_t i) { return *items_[i]; }
  const T& operator[](std::size_t i) const { return *items_[i]; }
  std::size_t size() const { return items_.size(); }
  template <class... Args>
  T& Add(Args&&... args) {
    items_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return *items_.back();
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

// The number a box that always holds one shows; an empty or unreadable text counts 0.
double NumberInBox(const TextBox& box);

class frmCalculator {
 public:
  frmCalculator(ProgramValues& values, MessageBoxService& messages, DialogHost* dialogs = nullptr);
  frmCalculator(const frmCalculator&) = delete;
  frmCalculator& operator=(const frmCalculator&) = delete;

  // Loading of the window: memory, link, cover, caption, placement, listing boxes, tab,
  // defaults, the first timer selection and the first recalculation.
  void Form_Load();

  // Every control of the window, in the order of the bands, for the front ends.
  const std::vector<Control*>& Controls() const { return controls_; }
  Control* FindControl(std::string_view name) const;

  // Window-level state that the front ends show.
  const std::string& Caption() const { return caption_; }
  bool Closed() const { return closed_; }
  // The front end places the window (centred on the screen) and closes it.
  std::function<void()> OnCenterWindow;
  std::function<void()> OnClose;
  // The caption changed after loading (a configuration file was opened or saved).
  std::function<void()> OnCaptionChanged;

  void Recalculate();
  void TextOutput();
  // The defaults of every input.
  void SetDefaults();

  // Program-wide values the front ends and tests read.
  const core::CalculationResult& Result() const { return result_; }
  // The inputs the last recalculation computed with (the chip model and the programs take them).
  const core::CalculatorInputs& Inputs() const { return inputs_; }
  const search::SearchLimits& Limits() const { return limits_; }
  const ProgramValues& Values() const { return values_; }
  double OscillatorHz() const { return OscillatorHz_; }
  int CurrentTimer() const { return CurrentTimer_; }
  int PreviousTimer() const { return PreviousTimer_; }
  int SelectedTimerTab() const { return SelectedTimerTab_; }
  int PrescalerBypass() const { return PrescalerBypass_; }
  // The chosen device, nullptr while "Any PIC16" or "Any PIC18" is chosen.
  const devices::Device* CurrentDevice() const { return Device_; }

  // ---- controls, band by band ----
  // Top band
  Frame frInput{"frInput", "Input OSC Frequencies"};
  OptionGroup freqGroup;
  ControlArray<OptionButton> opFreq;
  CheckBox chkFosc{"chkFosc", "Fosc/4:"};
  TextBox txtFreq{"txtFreq", "88888888"};
  Label lblInputOSC{"lblInputOSC", "MHz"};
  Frame frTimers{"frTimers", "Timers"};
  OptionGroup timerGroup;
  ControlArray<OptionButton> opTmr;
  CommandButton cmdCrystalModes{"cmdCrystalModes", "Crystal Modes"};
  Frame frMode{"frMode", "Mode"};
  OptionGroup modeGroup;
  ControlArray<OptionButton> opMode;
  Frame FrPrescaler{"FrPrescaler", "Prescaler"};
  TextBox txtPreBits{"txtPreBits", "000"};
  ComboBox cbPre{"cbPre"};
  Label lblWDT{"lblWDT", "WDT not available"};
  Label lblOff1{"lblOff1", "OFF"};
  Frame frPostscaler{"frPostscaler", "Postscaler"};
  TextBox txtPostBits{"txtPostBits", "0000"};
  ComboBox cbPost{"cbPost"};
  Label lblOff2{"lblOff2", "OFF"};
  CheckBox chkUseScaler{"chkUseScaler", "USE ACTUAL SCALER VALUES FOR SEARCH"};
  Frame frResult{"frResult", "Result"};
  Label lblClockFreq{"lblClockFreq", "0"};
  Label LabelHz2{"LabelHz2", "MHz"};
  Label Label4{"Label4", "Clock Frequency"};
  Label lblFreq{"lblFreq", "0"};
  Label LabelHz{"LabelHz", "Hz"};
  Label lblFrequency{"lblFrequency", "Clock Frequency For TIMER"};
  Label lblCycle{"lblCycle", "0"};
  Label LabelCycle{"LabelCycle", "ns"};
  Label lblInstruction{"lblInstruction", "Instruction Cycle"};
  TextBox txtHyperlink{"txtHyperlink", ""};
  CommandButton cmdInfo{"cmdInfo", "&Info"};
  CommandButton cmdResetData{"cmdResetData", "Reset values"};
  CommandButton cmdHelp{"cmdHelp", "Help"};
  CommandButton cmdExit{"cmdExit", "E&xit"};

  // Second band
  Frame frPreload{"frPreload", "TMR Preload"};
  Slider sl1{"sl1", 255};
  CommandButton cmdSl1Min{"cmdSl1Min", "SET MIN"};
  CommandButton cmdSl1Max{"cmdSl1Max", "SET MAX"};
  CommandButton cmdL{"cmdL", ""};
  CommandButton cmdR{"cmdR", ""};
  TextBox txtRegVal{"txtRegVal", "1"};
  Label lblTicks2Int{"lblTicks2Int", "Cycles to interrupt:"};
  Label lblToInterrupt{"lblToInterrupt", "0"};
  Label lblAdjust{"lblAdjust", "VALUE ADJUSTED"};
  Frame frAdjust{"frAdjust", ""};
  CheckBox chkTMR0{"chkTMR0", "TMR0 Adjust"};
  Label lblNoteTMR0{"lblNoteTMR0",
                    "NOTE: Due the two cycle loss when TMR0 register is written, you can adjust "
                    "here the register value i.e. when used as period time counter."};
  // The adjustment box of the match timers: Timer2's texts, or those of Timer4 and Timer6 while
  // one of them is selected.
  CheckBox chkPR2{"chkPR2", timers::MatchAdjustCaption(2)};
  Label lblNotePR2{"lblNotePR2", timers::MatchAdjustNote(2)};

  // Third band
  Frame frTimeout{"frTimeout", "ISR Timeout (cycles)"};
  Slider slTimeout{"slTimeout", 15};
  TextBox txtTimeout{"txtTimeout", "0"};
  Frame frOverhead{"frOverhead", "ISR Overhead  (cycles)"};
  TextBox txtOverhead{"txtOverhead", "0"};
  Label lblISRMax{"lblISRMax", "max.32767"};
  Frame frInterrupt{"frInterrupt", "Interrupt Period"};
  Label lblInterrupt{"lblInterrupt", "0"};
  CommandButton btnInterrupt{"btnInterrupt", "ns"};
  Frame frFrequency{"frFrequency", "Interrupt Frequency"};
  Label lblHz{"lblHz", "0"};
  CommandButton btnHertz{"btnHertz", "Hz"};

  // The chip line: the period the chip makes with the program of the listing, beside the
  // window's own, why the two differ, and the control that mends it where one does.
  Frame frChip{"frChip", "On the chip"};
  Label lblChipPeriod{"lblChipPeriod", "0"};
  Label lblChipUnit{"lblChipUnit", "ns"};
  Label lblChipError{"lblChipError", ""};
  Label lblChipCauses{"lblChipCauses", ""};
  CommandButton cmdChipRemedy{"cmdChipRemedy", ""};

  // Fourth band
  Frame FrMinMax{"FrMinMax", "Search Limits"};
  Label lblMin{"lblMin", "0"};
  Label lblMax{"lblMax", "0"};
  Label lblMinTxt{"lblMinTxt", "ns"};
  Label lblMaxTxt{"lblMaxTxt", "ns"};
  Label lblMinFreq{"lblMinFreq", "0"};
  Label lblMaxFreq{"lblMaxFreq", "0"};
  Label lblMinTxtFreq{"lblMinTxtFreq", "Hz"};
  Label lblMaxTxtFreq{"lblMaxTxtFreq", "Hz"};
  Frame frSearch{"frSearch", "Search Interrupt/Frequency Configuration"};
  CommandButton cmdSearch{"cmdSearch", "SEARCH"};
  TextBox txtSearchInt{"txtSearchInt", "0"};
  CommandButton btnSearchInt{"btnSearchInt", "ns"};
  Label lblOr{"lblOr", "<<-   OR   ->>"};
  TextBox txtSearchFreq{"txtSearchFreq", "0"};
  CommandButton btnSearchHertz{"btnSearchHertz", "Hz"};
  CommandButton cmdCandidates{"cmdCandidates", "All candidates..."};
  CommandButton cmdProgram{"cmdProgram", "Program..."};
  CommandButton cmdPwm{"cmdPwm", "PWM..."};
  // After a search without an exact result: the closer (or exact) row of every candidate, in
  // one line, with a button that applies it. Hidden otherwise.
  Label lblCloser{"lblCloser", ""};
  CommandButton cmdApplyCloser{"cmdApplyCloser", "Apply"};

  // Fifth band
  Frame FrLanguage{"FrLanguage", "Language"};
  ComboBox cbComment{"cbComment"};
  Frame frValues{"frValues", "Values"};
  TextBox txtHexH{"txtHexH", "0"};
  TextBox txtHexL{"txtHexL", "0"};
  TextBox txtDecH{"txtDecH", "0"};
  TextBox txtDecL{"txtDecL", "0"};
  TextBox txtBin{"txtBin", "0"};
  Frame frAttention{"frAttention", "ATTENTION TO:"};
  OptionGroup seriesGroup;
  OptionButton opPIC16{"opPIC16", "PIC16 Series", seriesGroup};
  OptionButton opPIC18{"opPIC18", "PIC18 Series", seriesGroup};
  // "Any PIC16", "Any PIC18", then every supported device; typing narrows the list.
  ComboBox cbDevice{"cbDevice"};
  Frame frCode{"frCode", "Source Code Example"};
  CommandButton cmdBasic{"cmdBasic", "mikroBasic"};
  CommandButton cmdPascal{"cmdPascal", "mikroPascal"};
  CommandButton cmdC{"cmdC", "mikroC"};
  CommandButton cmdPicbasic{"cmdPicbasic", "PicBasic"};
  CommandButton cmdAssembler{"cmdAssembler", "Assembler"};
  CheckBox chkInclude{"chkInclude", "Include data"};

  // Listing band and the hidden cover
  // TIMER4..TIMER6 are shown only while the device has those timers.
  TabStrip Ts1{"Ts1", {"TIMER0", "TIMER1", "TIMER2", "TIMER3", "TIMER4", "TIMER5", "TIMER6"}};
  ControlArray<TextBox> txtTimer;
  PictureBox p1{"p1"};

  // ---- handlers ----
  // window commands
  void cmdInfo_Click();
  void cmdResetData_Click();
  void cmdExit_Click();
  void cmdCrystalModes_Click();
  void cmdHelp_Click();
  void cmdSourceCode_Click(DialogHost::SourceLanguage language);
  void SelectWholeText(TextBox& box);

  // oscillator
  void opFreq_Click(int index);
  void txtFreq_Change();
  void txtFreq_UserEdited();
  void chkFosc_Click();

  // units
  void PeriodUnitStep();
  void FrequencyUnitStep();
  void LabelCycle_Click();
  void ClockUnit_Click(Label& label);
  void lblInputOSC_Click();
  void lblInputOSC_Change();
  void lblInterrupt_Change();
  void lblHz_Change();
  void lblClockFreq_Change();
  void ShowClockFrequencies();

  // timers
  void opTmr_Click(int index);
  void opMode_Click(int index);
  void opPIC16_Click();
  void opPIC18_Click();
  void cbDevice_Click();
  // A typed name that stands for no device, or for several: the box keeps it, and says so.
  void cbDevice_NoMatch();
  // Selects the series a timer or mode rule asks for; with a device chosen, its own series.
  void SelectSeries(OptionButton& wanted);
  void Ts1_Click();
  // Whether the window offers the timer: Timer0..Timer3 with "Any", the device's own otherwise.
  bool TimerOffered(int timer) const;
  void FillPrescalerList(int timer);
  // The prescaler list of a timer: the chosen device's own, otherwise the catalogue's.
  std::span<const std::string_view> PrescalerEntries(int timer) const;
  void ResetTimerInputs();
  void cbPre_Click();
  void cbPost_Click();

  // preload and ISR cycles
  void sl1_Scroll();
  void cmdL_Click();
  void cmdR_Click();
  void cmdSl1Max_Click();
  void cmdSl1Min_Click();
  void txtRegVal_Change();
  void chkTMR0_Click();
  void chkPR2_Click();
  void txtOverhead_Change();
  void txtTimeout_Change();
  void slTimeout_Scroll();

  // per-timer memory
  void SaveTimerSettings(int timer);
  void RestoreTimerSettings(int timer);
  void ClearTimerMemory();

  // search
  void cmdSearch_Click();
  void SearchByPeriod();
  void SearchByFrequency();
  // Sets the register value that the window's formula makes exact at the scalers in force, where
  // it differs from the one shown; true when it did.
  bool SetExactRegisterValue(search::WantedKind kind);
  void ComputeLowerLimits();
  void ComputeUpperLimits();
  void txtSearchInt_Change();
  void txtSearchFreq_Change();

  // every candidate: the table for the wanted value in the search boxes, with the window's
  // inputs; nothing while both boxes hold "0"
  void cmdCandidates_Click();
  std::optional<search::CandidateInputs> CurrentCandidateInputs() const;
  std::optional<search::CandidateTable> ListCandidates() const;
  // Sets the row's scalers and register value as the search sets its own, then recalculates.
  void ApplyCandidate(const search::Candidate& row);
  // What the candidates dialog and the driver show: the wanted value in the unit of its box
  // (without one, what to type), and each column of a row in the units and patterns of the
  // result labels.
  std::string CandidatesHeading() const;
  // The wanted value as its box and unit show it ("1 ms"); empty when nothing is wanted.
  std::string WantedText() const;
  struct CandidateTexts {
    std::string prescaler, postscaler, decimal, hex, period, frequency, errorPercent, errorPpm,
        chipPeriod, chipErrorPercent, note;
  };
  CandidateTexts ShowCandidate(const search::CandidateTable& table, std::size_t row) const;
  // After SEARCH gave an inexact result and its message was answered: when the candidates hold
  // a row nearer to the wanted value than the result shown (or an exact one), says so in
  // lblCloser and offers it on cmdApplyCloser. Any later recalculation withdraws the offer.
  void OfferCloserCandidate();
  void cmdApplyCloser_Click();

  // The ranking of the candidates dialog, which is built afresh for every showing: by the
  // window's period (unticked) or by the chip's.
  CheckBox chkRankByChip{"chkRankByChip", "Rank by the chip"};

  // the chip line
  void ShowChip();
  void cmdChipRemedy_Click();
  void cmdProgram_Click();
  void cmdPwm_Click();
  // What the chip line shows, in numbers, as of the last recalculation.
  const chip::ChipResult& Chip() const { return chip_; }
  // The chip line as words, one line each: the period and its difference, then the causes.
  std::vector<std::string> ChipLines() const;
  // The whole program for the selected timer and settings, LF line ends.
  std::string ProgramText(output::ProgramLanguage language) const;

  // listing language
  void ApplyLanguage();
  void cbComment_Click();

  // configuration files: the inputs as the window shows them and what the other timers
  // remember; applying brings them back through the window's own handlers, or leaves the window
  // as it is and says why not ("" when applied).
  config::Configuration CaptureConfiguration() const;
  std::string ApplyConfiguration(const config::Configuration& configuration);
  config::RememberedTimer RememberedSettings(int timer) const;
  // The file's configuration applied, or why not ("" when applied); the window's state written
  // to the file, or why not. Neither shows a message.
  std::string LoadConfigurationFile(const std::string& path);
  std::string WriteConfigurationFile(const std::string& path) const;
  // Open and save name the file in the title; a failure is one message naming the file and
  // the problem, and changes nothing.
  bool OpenConfigurationFile(const std::string& path);
  // A file dropped on the window: opens it once changed inputs are saved or given up.
  bool OpenDroppedFile(const std::string& path);
  // Whether the inputs differ from those last opened or saved (or those of the start).
  bool InputsChanged() const;
  bool SaveConfigurationFile(const std::string& path);
  // Ctrl+O, Ctrl+S (asks for a name the first time), Ctrl+Shift+S.
  void FileOpen_Click();
  void FileSave_Click();
  void FileSaveAs_Click();
  const std::string& ConfigurationPath() const { return configurationPath_; }
  // "Save listing" of a listing box's menu: asks where, then writes the box's text with CR LF
  // line ends as shown, or with LF; a save that fails is one message and leaves the old file.
  void SaveListing(std::size_t box, bool crlf, FileDialogService& files);

 private:
  void CreateControls();
  void WireHandlers();
  void ReadScalers();
  // The pattern of the interrupt period for the unit shown on its button.
  std::string_view PeriodPattern() const;
  static constexpr std::string_view kFrequencyPattern = "##,###,##0.00###";
  // Shows a message with the product name as title.
  MessageAnswer Message(std::string_view text, MessageIcon icon,
                        MessageButtons buttons = MessageButtons::Ok);
  core::Series SelectedSeries() const;
  // The inputs as the last recalculation read them, for the chip model.
  core::CalculatorInputs ChipInputs() const;
  // The first cause's mend that a control of the window makes, if any.
  const chip::Remedy* ChipRemedy() const;
  // The chip against the wanted period or frequency of the search boxes, where one is entered
  // and the chip makes a period: how far it is, and the setting that brings it nearest, ranked
  // as "Rank by the chip" ranks the candidates.
  struct ChipAim {
    std::string wanted;                       // as WantedText() gives it
    double errorPercent = 0;                  // the chip now, signed as a candidate's chip error
    std::optional<search::Candidate> nearer;  // none when the chip comes no nearer
  };
  std::optional<ChipAim> AimChip();
  // "Use PR2 = 249: the chip makes 1.00 ms": what the mend changes and what the chip then makes.
  std::string AimLabel(const search::Candidate& row) const;
  search::LimitInputs CurrentLimitInputs() const;
  // The selected timer counts to its period register (Timer2) rather than to overflow.
  bool CountsToMatch() const;

  void PerformConfiguration(const config::Configuration& configuration);
  void RememberSettings(int timer, const config::RememberedTimer& record);
  void ShowFileProblem(std::string_view verb, const std::string& path, const std::string& problem);
  // Before a file replaces changed inputs: asks Save, Discard or Cancel. True when the inputs
  // may be replaced (saved, given up, or unchanged).
  bool ConfirmReplacingInputs();
  void SetConfigurationPath(const std::string& path);

  ProgramValues& values_;
  MessageBoxService& messages_;
  DialogHost* dialogs_;
  std::vector<Control*> controls_;
  std::string caption_;
  std::string baseCaption_;
  std::string configurationPath_;
  // The inputs as last opened or saved, or as the window started.
  config::Configuration keptInputs_;
  bool closed_ = false;

  // Program-wide inputs kept by their handlers, and the results of the last run.
  int CurrentTimer_ = 0;
  int PreviousTimer_ = 0;
  int SelectedTimerTab_ = 1;
  int PrescalerBypass_ = 1;
  const devices::Device* Device_ = nullptr;
  double OscillatorHz_ = 0;
  double PrescalerRatio_ = 1;
  double PostscalerRatio_ = 0;  // 0 until first read: "never set"
  // The row lblCloser offers, and whether a search is running (its recalculations keep the
  // offer that it is about to make).
  std::optional<search::Candidate> closer_;
  bool searching_ = false;
  void WithdrawCloserCandidate();
  core::CalculationResult result_;
  core::CalculatorInputs inputs_;
  chip::ChipResult chip_;
  // The inputs chip_ was modelled for.
  core::CalculatorInputs chipInputs_;
  bool chipModelled_ = false;
  std::optional<ChipAim> chipAim_;
  // The candidates ranked by the chip, for the inputs they were listed for: the chip line looks
  // at them on every recalculation, and the preload, which moves most, is not among them.
  std::optional<search::CandidateInputs> aimInputs_;
  search::CandidateTable aimTable_;
  search::SearchLimits limits_;
  timers::TimerSettingsMemory memory_;
  // Two sets of listing inputs, taken in turn: the one the listings were last built from and
  // the one being read. The nested recalculations of one user action often end on the texts
  // of the run before, whose listings are already built.
  std::array<output::ListingInputs, 2> listingInputs_;
  std::size_t builtInputs_ = 0;
  output::LanguageTokens builtTokens_;
  bool listingsBuilt_ = false;
  output::Listings listings_;
};

}  // namespace tw::ui
