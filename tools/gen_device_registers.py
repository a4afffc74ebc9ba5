#!/usr/bin/env python3
"""Writes devices/DeviceRegisters.generated.cpp from gputils' device include files.

    tools/gen_device_registers.py [--headers DIR] [--out FILE]

Every line of each include file must be understood: blank, a comment, an EQU in a section this
script knows, a RAM definition or one of the few directives the files carry. Anything else (a
new kind of line, an EQU outside a section, a bit position above 7, a bits section for a register
the file never defines, a name defined twice with two values) stops the script with the file and
line, and nothing is written. Run it again after gputils changes and commit the result.
"""

import argparse
import os
import re
import sys

# The devices we offer: the name shown to the user and the include file that describes it.
DEVICES = [
    "PIC16F84", "PIC16F628A", "PIC16F648A", "PIC16F88", "PIC16F690", "PIC16F876A", "PIC16F877A",
    "PIC16F886", "PIC16F887", "PIC16F1823", "PIC16F1825",
    "PIC18F2520", "PIC18F4520", "PIC18F2550", "PIC18F4550", "PIC18F2620", "PIC18F4620",
    "PIC18F14K22", "PIC18F26K22",
]

EQU_HEX = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)\s+EQU\s+H'([0-9A-Fa-f]+)'\s*(;.*)?$")
EQU_DEC = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)\s+EQU\s+([0-9]+)\s*(;.*)?$")
SECTION = re.compile(r"^;-----\s*(.*?)\s*-*\s*$")
MAXRAM = re.compile(r"^__MAXRAM\s+H'([0-9A-Fa-f]+)'\s*$")
BADRAM = re.compile(r"^__BADRAM\s+H'([0-9A-Fa-f]+)'(?:\s*-\s*H'([0-9A-Fa-f]+)')?\s*$")
SUBST = re.compile(r"^#define\s+([A-Za-z_][A-Za-z0-9_]*)\s+([A-Za-z_][A-Za-z0-9_]*)\s*(;.*)?$")
DIRECTIVES = re.compile(r"^(LIST|NOLIST|ENDIF|IFNDEF\s+__[0-9A-Z]+|MESSG\s+\".*\")\s*$")
BANNER = re.compile(r"^;\s*(Register Definitions|RAM Definitions|Configuration Bits|"
                    r"18xxxx Family\s+EQUates|16Cxxx/17Cxxx Substitutions)\s*$")


class HeaderError(Exception):
    pass


def parse_header(path, device):
    """Returns the registers, bits, configuration words and options of one include file."""
    registers = {}  # name -> address, in file order
    bits = []  # (register, name, position)
    config_words = {}  # name -> address
    config_options = []  # (word, name, value, comment)
    symbols = {}  # every name the file defines, with its value
    max_ram = None
    banner = None
    section = None
    seen_processor_check = False

    def define(name, value, lineno):
        if name in symbols and symbols[name] != value:
            raise HeaderError(f"{path}:{lineno}: {name} defined as {symbols[name]:#x} and {value:#x}")
        symbols[name] = value

    with open(path, encoding="ascii") as f:
        lines = f.read().splitlines()
    for lineno, raw in enumerate(lines, 1):
        line = raw.strip()
        if not line:
            continue
        m = SECTION.match(line)
        if m and m.group(1):
            section = m.group(1)
            continue
        b = BANNER.match(line)
        if b:
            banner = b.group(1).split()[0]
            section = None
            continue
        if line.startswith(";"):
            continue
        if DIRECTIVES.match(line):
            if line.startswith("IFNDEF"):
                want = "__" + device[3:]
                if line.split()[1] != want:
                    raise HeaderError(f"{path}:{lineno}: checks {line.split()[1]}, not {want}")
                seen_processor_check = True
            continue
        m = MAXRAM.match(line)
        if m:
            max_ram = int(m.group(1), 16)
            continue
        if BADRAM.match(line):
            continue
        if SUBST.match(line) and banner == "16Cxxx/17Cxxx":
            continue
        m = EQU_DEC.match(line)
        if m and banner == "18xxxx":
            define(m.group(1), int(m.group(2)), lineno)
            continue
        m = EQU_HEX.match(line)
        if not m:
            raise HeaderError(f"{path}:{lineno}: cannot read: {raw!r}")
        name, value, comment = m.group(1), int(m.group(2), 16), (m.group(3) or "")
        comment = comment.lstrip(";").strip()
        if banner == "Register":
            if section is None:
                if name not in ("W", "F"):
                    raise HeaderError(f"{path}:{lineno}: {name} outside any section")
                define(name, value, lineno)
            elif section == "Register Files" or section.startswith("Bank"):
                define(name, value, lineno)
                if name in registers:
                    raise HeaderError(f"{path}:{lineno}: register {name} defined twice")
                registers[name] = value
            elif section.endswith(" Bits"):
                reg = section[: -len(" Bits")]
                if reg not in registers:
                    raise HeaderError(f"{path}:{lineno}: bits of {reg}, which is not defined")
                if value > 7:
                    raise HeaderError(f"{path}:{lineno}: bit {name} at position {value}")
                define(name, value, lineno)
                bits.append((reg, name, value))
            else:
                raise HeaderError(f"{path}:{lineno}: unknown section {section!r}")
        elif banner == "Configuration":
            define(name, value, lineno)
            if section is None:
                if not re.fullmatch(r"_CONFIG[0-9]*[LH]?", name):
                    raise HeaderError(f"{path}:{lineno}: {name} is no configuration word")
                config_words[name.lstrip("_")] = value
            elif section.endswith(" Options"):
                word = section[: -len(" Options")]
                if word not in config_words:
                    raise HeaderError(f"{path}:{lineno}: options of {word}, which is not defined")
                config_options.append((word, name, value, comment))
            elif section in ("DEVID Equates", "IDLOC Equates"):
                pass
            else:
                raise HeaderError(f"{path}:{lineno}: unknown section {section!r}")
        else:
            raise HeaderError(f"{path}:{lineno}: EQU outside the known parts: {raw!r}")

    if not seen_processor_check:
        raise HeaderError(f"{path}: no processor check")
    if max_ram is None:
        raise HeaderError(f"{path}: no __MAXRAM")
    if not registers or not bits or not config_words or not config_options:
        raise HeaderError(f"{path}: registers, bits or configuration words missing")
    return registers, bits, config_words, config_options, max_ram


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class TextPool:
    """The names and comments of the tables, each once, and where each stands."""

    def __init__(self):
        self.text = []
        self.size = 0
        self.at = {}

    def ref(self, text):
        if text not in self.at:
            self.at[text] = self.size
            self.text.append(text)
            self.size += len(text.encode("ascii"))
        return f"{{{self.at[text]}, {len(text)}}}"

    def lines(self):
        joined = "".join(self.text)
        return [f"    {cpp_string(joined[i:i + 96])}" for i in range(0, len(joined), 96)]


def write_source(out, tables):
    pool = TextPool()
    w = []
    w.append("// Generated by tools/gen_device_registers.py from gputils' device include files;")
    w.append("// do not edit. Run the script again and commit its output instead.")
    w.append("// clang-format off")
    w.append("")
    w.append('#include "devices/DeviceRegisters.h"')
    w.append("")
    w.append("namespace tw::devices {")
    w.append("")
    w.append("namespace {")
    w.append("")
    for dev, header, (registers, bits, words, options, max_ram) in tables:
        ident = dev
        w.append(f"constexpr RegisterName k{ident}Registers[] = {{")
        for name, addr in registers.items():
            w.append(f"    {{{pool.ref(name)}, 0x{addr:04X}}},")
        w.append("};")
        w.append(f"constexpr BitName k{ident}Bits[] = {{")
        for reg, name, pos in bits:
            w.append(f"    {{{pool.ref(reg)}, {pool.ref(name)}, {pos}}},")
        w.append("};")
        w.append(f"constexpr ConfigWord k{ident}ConfigWords[] = {{")
        for name, addr in words.items():
            w.append(f"    {{{pool.ref(name)}, 0x{addr:06X}}},")
        w.append("};")
        w.append(f"constexpr ConfigOption k{ident}ConfigOptions[] = {{")
        for word, name, value, comment in options:
            w.append(f"    {{{pool.ref(word)}, {pool.ref(name)}, 0x{value:04X}, "
                     f"{pool.ref(comment)}}},")
        w.append("};")
        w.append("")
    w.append("}  // namespace")
    w.append("")
    w.append("const char kDeviceTableText[] =")
    w.extend(pool.lines())
    w[-1] += ";"
    w.append("")
    w.append(f"static_assert(kDeviceCount == {len(tables)}, \"the device list and kDeviceCount differ\");")
    w.append("")
    w.append("const std::array<DeviceRegisters, kDeviceCount> kDeviceRegisters = {{")
    for dev, header, (registers, bits, words, options, max_ram) in tables:
        ident = dev
        w.append(f"    {{{cpp_string(dev)}, {cpp_string(header)}, 0x{max_ram:04X}, "
                 f"k{ident}Registers, k{ident}Bits, k{ident}ConfigWords, k{ident}ConfigOptions}},")
    w.append("}};")
    w.append("")
    w.append("}  // namespace tw::devices")
    text = "\n".join(w) + "\n"
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="ascii") as f:
        f.write(text)
    os.replace(tmp, out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--headers", default="/usr/share/gputils/header")
    parser.add_argument("--out", default=os.path.join(here, "..", "devices",
                                                     "DeviceRegisters.generated.cpp"))
    parser.add_argument("--device", action="append",
                        help="only this device (repeatable; for checking one file)")
    args = parser.parse_args()
    tables = []
    try:
        for dev in args.device or DEVICES:
            header = "p" + dev[3:].lower() + ".inc"
            tables.append((dev, header, parse_header(os.path.join(args.headers, header), dev)))
    except (HeaderError, OSError, UnicodeDecodeError) as e:
        print(f"gen_device_registers: {e}", file=sys.stderr)
        return 1
    write_source(args.out, tables)
    return 0


if __name__ == "__main__":
    sys.exit(main())
