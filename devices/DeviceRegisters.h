#pragma once

// Register and bit names of each supported device, exactly as gputils' device include file
// defines them. The data lives in DeviceRegisters.generated.cpp, written by
// tools/gen_device_registers.py; the types here are what that file fills in.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tw::devices {

// Every name and comment of the tables, one after the other.
extern const char kDeviceTableText[];

// A name of the tables: where it stands in kDeviceTableText. The tables hold offsets, not
// pointers, so that the program's loader has nothing to fill in: as pointers, their tens of
// thousands of names were each relocated, and every page of the tables written, at every start.
struct TableText {
  std::uint32_t offset;
  std::uint32_t size;

  operator std::string_view() const { return {kDeviceTableText + offset, size}; }
  friend bool operator==(TableText a, std::string_view b) { return std::string_view(a) == b; }
};

struct RegisterName {
  TableText name;
  std::uint32_t address;
};

// A bit as the include file lists it: under the register's "Bits" heading, with its position.
struct BitName {
  TableText reg;
  TableText name;
  std::uint8_t position;
};

struct ConfigWord {
  TableText name;  // "CONFIG", "CONFIG1", "CONFIG1H"
  std::uint32_t address;
};

// One setting of a configuration word: the value of the whole word (PIC16) or byte (PIC18)
// with that setting's bits and every other bit set, as the include file gives it.
struct ConfigOption {
  TableText word;
  TableText name;  // "_HS_OSC", "_OSC_HS_1H"
  std::uint32_t value;
  TableText comment;
};

struct DeviceRegisters {
  std::string_view device;  // "PIC16F877A"
  std::string_view header;  // "p16f877a.inc"
  std::uint32_t maxRam;
  std::span<const RegisterName> registers;
  std::span<const BitName> bits;
  std::span<const ConfigWord> configWords;
  std::span<const ConfigOption> configOptions;
};

inline constexpr std::size_t kDeviceCount = 19;

extern const std::array<DeviceRegisters, kDeviceCount> kDeviceRegisters;

}  // namespace tw::devices
