#pragma once

// Register and bit names of each supported device, exactly as gputils' device include file
// defines them. The data lives in DeviceRegisters.generated.cpp, written by
// tools/gen_device_registers.py; the types here are what that file fills in.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tw::devices {

struct RegisterName {
  std::string_view name;
  std::uint32_t address;
};

// A bit as the include file lists it: under the register's "Bits" heading, with its position.
struct BitName {
  std::string_view reg;
  std::string_view name;
  std::uint8_t position;
};

struct ConfigWord {
  std::string_view name;  // "CONFIG", "CONFIG1", "CONFIG1H"
  std::uint32_t address;
};

// One setting of a configuration word: the value of the whole word (PIC16) or byte (PIC18)
// with that setting's bits and every other bit set, as the include file gives it.
struct ConfigOption {
  std::string_view word;
  std::string_view name;  // "_HS_OSC", "_OSC_HS_1H"
  std::uint32_t value;
  std::string_view comment;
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
