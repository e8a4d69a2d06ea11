// Qt-free. The line settings and device names kept in config.ini, read by the rules both programs
// (the window and counterctl) share, so the same file opens the same device the same way.
//
// Section "MAIN PARAMETERS": ComPort, ComBaudRate, ComBits, ComParity, ComStopbits, each an
// integer cut to its low 8 bits; a missing or unreadable value keeps the current one, and a line
// setting outside its enumeration keeps the current one too (it must never pick a line setting);
// every port ordinal is taken (8 and above simply name no device). Section "PORT NAMES":
// COM1..COM8, the device each opens; an empty or missing entry means the platform's default.
#pragma once

#include <array>
#include <string>

#include "IniFile.h"
#include "PortTypes.h"

// The two sections of config.ini the programs use.
constexpr const char* kMainParameters = "MAIN PARAMETERS";
constexpr const char* kPortNames = "PORT NAMES";

struct TPortSettings {
    TPortType Port = COM1;
    TBaudRate BaudRate = br19200;
    TDataBits DataBits = dbEight;
    TParityBits ParityBits = prNone;
    TStopBits StopBits = sbTwoStopBits;
    // "PORT NAMES" entries for COM1..COM8, as the file holds them (file-name bytes).
    std::array<std::string, kDevicePortCount> PortNames;
};

// Applies the file to `settings`, whose values are the defaults of every missing entry.
void ReadPortSettings(const TIniFile& ini, TPortSettings& settings);
// Writes `settings` to the file, one write per key: ComPort, ComBaudRate, ComBits, ComParity,
// ComStopbits, then the "PORT NAMES" entries that differ from the file's (an empty one written
// empty, which means the default; entries as in the file are not touched, nor is the rest of the
// file). A failing write raises EIniFileException and the keys after it stay unwritten.
void WritePortSettings(TIniFile& ini, const TPortSettings& settings);
