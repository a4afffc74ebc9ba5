#pragma once

// The register listings as data, line by line. Blank runs inside the quoted names line the
// values up in the fixed-pitch listing boxes; the blank runs before some comments do the same
// for the comments.

#include <array>

#include "output/ListingPieces.h"

namespace tw::output::listing {

// clang-format off

// Every listing opens with its header, its summary and the two ISR lines.
inline constexpr auto kHeaderLine = std::to_array<Piece>({kComment, V(Value::Header), kEol});

// Each ISR line is written only while its text sorts after "0".
inline constexpr auto kIsrTimeoutLine =
    std::to_array<Piece>({kComment, L(" ISR Timeout cycles:"), V(Value::TimeoutText), kEol});
inline constexpr auto kIsrOverheadLine =
    std::to_array<Piece>({kComment, L(" ISR Overhead cycles:"), V(Value::OverheadText), kEol});

// Summary of the timers that count up from a preset; presetLabel names the register.
constexpr auto PresetSummary(std::string_view presetLabel) {
  return std::to_array<Piece>({
      kComment, L(" Prescaler="), V(Value::PrescalerText), L(presetLabel), V(Value::PreloadText),
      L("; Freq="), V(Value::FrequencyText), V(Value::FrequencyUnit),
      L("; Period="), V(Value::PeriodText), L(" "), V(Value::PeriodUnit), kEol,
  });
}

inline constexpr auto kTmr0Summary = PresetSummary("; TMR0 Preset=");
inline constexpr auto kTmr1Summary = PresetSummary("; TMR1 Preset=");
inline constexpr auto kTmr3Summary = PresetSummary("; TMR3 Preset=");

inline constexpr auto kTimer2Summary = std::to_array<Piece>({
    kComment, L(" Prescaler="), V(Value::PrescalerText), L("; TMR2 PostScaler="), V(Value::PostscalerText),
    L("; PR2="), V(Value::PreloadText), L(" - Freq = "), V(Value::FrequencyText), V(Value::FrequencyUnit),
    L(" - Period = "), V(Value::PeriodText), L(" "), V(Value::PeriodUnit), kEol,
});

// The PIC18 Timer0 shows its preload bytes in hexadecimal, without the language's prefix.
inline constexpr auto kPic18Timer0Summary = std::to_array<Piece>({
    kComment, L(" "), V(Value::ModeBits), L("-Bit Mode; Prescaler="), V(Value::PrescalerText),
    L("; TMRH Preset="), V(Value::PreloadHighHex), L("; TMRL Preset="), V(Value::PreloadLowHex),
    L("; Freq="), V(Value::FrequencyText), V(Value::FrequencyUnit),
    L("; Period="), V(Value::PeriodText), L(" "), V(Value::PeriodUnit), kEol,
});

inline constexpr auto kPic16Timer0Lines = std::to_array<Piece>({
    L("OPTION_REG.T0CS "), kAssign, L(" 0"), kEnd, kComment, L(" bit 5 TMR0 Clock Source Select bit:"),
        L("0=Internal Clock (CLKO) / 1=Transition on T0CKI pin"), kEol,
    L("OPTION_REG.T0SE "), kAssign, L(" 0"), kEnd, kComment, L(" bit 4 TMR0 Source Edge Select bit:"),
        L(" 0=low/high / 1=high/low"), kEol,
    L("OPTION_REG.PSA  "), kAssign, L(" "), V(Value::PsaBit), kEnd, kComment, L(" bit 3 Prescaler"),
        L(" Assignment bit: 0=Prescaler is assigned to the Timer0"), kEol,
    L("OPTION_REG.PS2  "), kAssign, L(" "), V(Value::PrescalerBit1), kEnd, kComment, L(" bits 2-0"),
        L("  PS2:PS0: Prescaler Rate Select bits"), kEol,
    L("OPTION_REG.PS1  "), kAssign, L(" "), V(Value::PrescalerBit2), kEnd, kEol,
    L("OPTION_REG.PS0  "), kAssign, L(" "), V(Value::PrescalerBitLast), kEnd, kEol,
    L("TMR0 "), kAssign, L(" "), V(Value::PreloadValue), kEnd, L("           "), kComment,
        L(" preset for timer register"), V(Value::AdjustNote), kEol,
});

inline constexpr auto kPic16Timer1Lines = std::to_array<Piece>({
    L("T1CON.T1CKPS1 "), kAssign, L(" "), V(Value::PrescalerBit1), kEnd, kComment,
        L(" bits 5-4  Prescaler Rate Select bits"), kEol,
    L("T1CON.T1CKPS0 "), kAssign, L(" "), V(Value::PrescalerBitLast), kEnd, kEol,
    L("T1CON.T1OSCEN "), kAssign, V(Value::OscillatorEnableBit), kEnd, kComment, L(" bit 3 Timer1 Oscillator Enable Control: bit 1=on"), kEol,
    L("T1CON.T1SYNC  "), kAssign, L(" 1"), kEnd, kComment, L(" bit 2 Timer1 External Clock Input Synchronization Control bit:"),
        L(" 1=Do not synchronize external clock input"), kEol,
    L("T1CON.TMR1CS  "), kAssign, V(Value::ClockSourceBit), kEnd, kComment, L(" bit 1 Timer1 Clock Source Select bit:"),
        L(" 0=Internal clock (FOSC/4) / 1 = External clock from pin "), L("T1CKI (on the rising edge)"), kEol,
    L("T1CON.TMR1ON  "), kAssign, L(" 1"), kEnd, kComment, L(" bit 0 enables timer"), kEol,
    L("TMR1H "), kAssign, L(" "), kHex, V(Value::PreloadHighHex), kEnd, L("     "), kComment,
        L(" preset for timer1 MSB register"), kEol,
    L("TMR1L "), kAssign, L(" "), kHex, V(Value::PreloadLowHex), kEnd, L("     "), kComment,
        L(" preset for timer1 LSB register"), kEol,
});

// Timer2 of both series: the bits are shown as comment lines, then T2CON is loaded whole.
inline constexpr auto kTimer2ControlLines = std::to_array<Piece>({
    kComment, L("T2CON |       "), kAssign, L(" "), V(Value::PostscalerField), kEnd, kComment,
        L(" bits 6-3 Post scaler 1:1 thru 1:16"), kEol,
    kComment, L("T2CON.TOUTPS3 "), kAssign, L(" "), V(Value::PostscalerBit1), kEnd, kEol,
    kComment, L("T2CON.TOUTPS2 "), kAssign, L(" "), V(Value::PostscalerBit2), kEnd, kEol,
    kComment, L("T2CON.TOUTPS1 "), kAssign, L(" "), V(Value::PostscalerBit3), kEnd, kEol,
    kComment, L("T2CON.TOUTPS0 "), kAssign, L(" "), V(Value::PostscalerBitLast), kEnd, kEol,
    kComment, L("T2CON.TMR2ON  "), kAssign, L(" "), V(Value::Tmr2OnBit), kEnd, kComment,
        L(" Timer2 on bit: 1=Timer2 is on;"), kEol,
    kComment, L("T2CON.T2CKPS1 "), kAssign, L(" "), V(Value::PrescalerBit1), kEnd, kComment,
        L(" bits 1-0  Prescaler Rate Select bits"), kEol,
    kComment, L("T2CON.T2CKPS0 "), kAssign, L(" "), V(Value::PrescalerBitLast), kEnd, kEol,
    // T2CON value: bit 7 unused, TOUTPS3..0, TMR2ON, T2CKPS1..0.
    L("T2CON "), kAssign, L(" "), kBin, L("0"), V(Value::PostscalerBits), V(Value::Tmr2OnBit),
        V(Value::PrescalerBits), kEnd, kEol,
});

inline constexpr auto kPic16Timer2Lines = Concat(kTimer2ControlLines, std::to_array<Piece>({
    L("PR2 "), kAssign, L(" "), V(Value::PreloadValue), kEnd, L("           "), kComment,
        L(" PR2 (Timer2 Match value) "), V(Value::AdjustNote), kEol,
}));

inline constexpr auto kPic18Timer2Lines = Concat(kTimer2ControlLines, std::to_array<Piece>({
    L("PR2 "), kAssign, L(" "), V(Value::PreloadValue), kEnd, L("           "), kComment,
        L(" PR2 (Timer2 Match value)"), V(Value::AdjustNote), kEol,
}));

inline constexpr auto kPic18Timer0Lines = std::to_array<Piece>({
    L("T0CON.TMR0ON "), kAssign, L(" 1"), kEnd, kComment,
        L(" Timer0 On/Off Control bit:1=Enables Timer0 / 0=Stops Timer0"), kEol,
    L("T0CON.T08BIT "), kAssign, L(" "), V(Value::T08Bit), kEnd, kComment,
        L(" Timer0 8-bit/16-bit Control bit: 1=8-bit timer/counter / 0=16-bit"), L(" timer/counter"), kEol,
    L("T0CON.T0CS   "), kAssign, L(" 0"), kEnd, kComment,
        L(" TMR0 Clock Source Select bit: 0=Internal Clock (CLKO) / 1=Transition on"), L(" T0CKI pin"), kEol,
    L("T0CON.T0SE   "), kAssign, L(" 0"), kEnd, kComment,
        L(" TMR0 Source Edge Select bit: 0=low/high / 1=high/low"), kEol,
    L("T0CON.PSA    "), kAssign, L(" "), V(Value::PsaBit), kEnd, kComment,
        L(" Prescaler Assignment bit: 0=Prescaler is assigned; 1=NOT assigned/bypassed"), kEol,
    L("T0CON.T0PS2  "), kAssign, L(" "), V(Value::PrescalerBit1), kEnd, kComment,
        L(" bits 2-0  PS2:PS0: Prescaler Select bits"), kEol,
    L("T0CON.T0PS1  "), kAssign, L(" "), V(Value::PrescalerBit2), kEnd, kEol,
    L("T0CON.T0PS0  "), kAssign, L(" "), V(Value::PrescalerBitLast), kEnd, kEol,
    L("TMR0H "), kAssign, L(" "), kHex, V(Value::PreloadHighHex), kEnd, L("    "), kComment,
        L(" preset for Timer0 MSB register"), kEol,
    L("TMR0L "), kAssign, L(" "), kHex, V(Value::PreloadLowHex), kEnd, L("    "), kComment,
        L(" preset for Timer0 LSB register"), V(Value::AdjustNote), kEol,
});

inline constexpr auto kPic18Timer1Lines = std::to_array<Piece>({
    L("T1CON.T1CKPS1 "), kAssign, L(" "), V(Value::PrescalerBit1), kEnd, kComment,
        L(" bits 5-4  Prescaler Rate Select bits"), kEol,
    L("T1CON.T1CKPS0 "), kAssign, L(" "), V(Value::PrescalerBitLast), kEnd, kComment, kEol,
    L("T1CON.T1OSCEN "), kAssign, V(Value::OscillatorEnableBit), kEnd, kComment, L(" bit 3 Timer1 Oscillator Enable Control: bit 1=on"), kEol,
    L("T1CON.T1SYNC  "), kAssign, L(" 1"), kEnd, kComment, L(" bit 2 Timer1 External Clock Input Synchronization Control bit:"),
        L(" 1=Do not synchronize external clock input"), kEol,
    L("T1CON.TMR1CS  "), kAssign, V(Value::ClockSourceBit), kEnd, kComment, L(" bit 1 Timer1 Clock Source Select bit:"),
        L(" 0=Internal clock (FOSC/4) / 1 = External clock from pin T13CKI "), L("(on the rising edge)"), kEol,
    L("T1CON.TMR1ON  "), kAssign, L(" 1"), kEnd, kComment, L(" bit 0 enables timer"), kEol,
    L("TMR1H "), kAssign, L(" "), kHex, V(Value::PreloadHighHex), kEnd, L("     "), kComment,
        L(" preset for timer1 MSB register"), kEol,
    L("TMR1L "), kAssign, L(" "), kHex, V(Value::PreloadLowHex), kEnd, L("     "), kComment,
        L(" preset for timer1 LSB register"), kEol,
});

// Timer3 has no oscillator-enable bit of its own.
inline constexpr auto kPic18Timer3Lines = std::to_array<Piece>({
    L("T3CON.T3CKPS1 "), kAssign, L(" "), V(Value::PrescalerBit1), kEnd, kComment,
        L(" bits 5-4  Prescaler Rate Select bits"), kEol,
    L("T3CON.T3CKPS0 "), kAssign, L(" "), V(Value::PrescalerBitLast), kEnd, kComment, kEol,
    L("T3CON.T3SYNC  "), kAssign, L(" 1"), kEnd, kComment, L(" bit 2 Timer3 External Clock Input Synchronization Control bit:"),
        L(" 1=Do not synchronize external clock input"), kEol,
    L("T3CON.TMR3CS  "), kAssign, V(Value::ClockSourceBit), kEnd, kComment,
        L(" bit 1 Timer3 Clock Source Select bit:0=Internal clock (FOSC/4)"), kEol,
    L("T3CON.TMR3ON  "), kAssign, L(" 1"), kEnd, kComment, L(" bit 0 enables timer"), kEol,
    L("TMR3H "), kAssign, L(" "), kHex, V(Value::PreloadHighHex), kEnd, L("       "), kComment,
        L(" preset for timer3 MSB register"), kEol,
    L("TMR3L "), kAssign, L(" "), kHex, V(Value::PreloadLowHex), kEnd, L("       "), kComment,
        L(" preset for timer3 LSB register"), kEol,
});

// clang-format on

inline constexpr std::array<ListingTable, 3> kPic16Listings = {{
    {" Timer0 Registers: ", kTmr0Summary, kPic16Timer0Lines, AdjustSwitch::Tmr0,
     "(2 cycle adjusted)"},
    {" Timer1 Registers: ", kTmr1Summary, kPic16Timer1Lines, AdjustSwitch::None, {}},
    {" Timer2 Registers:", kTimer2Summary, kPic16Timer2Lines, AdjustSwitch::Pr2,
     "(1 cycle adjusted)"},
}};

inline constexpr std::array<ListingTable, 4> kPic18Listings = {{
    {" Timer0 Registers:", kPic18Timer0Summary, kPic18Timer0Lines, AdjustSwitch::Tmr0,
     "(1 cycle adjusted)"},
    {" Timer1 Registers:", kTmr1Summary, kPic18Timer1Lines, AdjustSwitch::None, {}},
    {" Timer2 Registers:", kTimer2Summary, kPic18Timer2Lines, AdjustSwitch::Pr2,
     "(1 cycle adjusted)"},
    {" Timer3 Registers:", kTmr3Summary, kPic18Timer3Lines, AdjustSwitch::None, {}},
}};

static_assert(EndsWithLineBreak(kHeaderLine) && EndsWithLineBreak(kIsrTimeoutLine) &&
              EndsWithLineBreak(kIsrOverheadLine));
static_assert(EndsWithLineBreak(kTmr0Summary) && EndsWithLineBreak(kTmr1Summary) &&
              EndsWithLineBreak(kTmr3Summary) && EndsWithLineBreak(kTimer2Summary) &&
              EndsWithLineBreak(kPic18Timer0Summary));
static_assert(EndsWithLineBreak(kPic16Timer0Lines) && EndsWithLineBreak(kPic16Timer1Lines) &&
              EndsWithLineBreak(kPic16Timer2Lines));
static_assert(EndsWithLineBreak(kPic18Timer0Lines) && EndsWithLineBreak(kPic18Timer1Lines) &&
              EndsWithLineBreak(kPic18Timer2Lines) && EndsWithLineBreak(kPic18Timer3Lines));

}  // namespace tw::output::listing
