// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>

// What the program prints instead of opening its window: `--help` prints the About box's
// usage block and then the extensions, `--version` the program's name and version. Every other
// argument belongs to the window (see command_line.h), so a desktop's launcher or a shell user can
// ask either question without a display.
enum class InformationRequest { None, Help, Version };

// The first argument after the program's name that is exactly "--help" or "--version"
// decides; None when there is neither.
InformationRequest informationRequested(int argc, const char* const* argv);

// Writes the answer to `out`; returns the process's exit code: 0, or 1 when it could not be
// written whole.
int printInformation(InformationRequest request, std::FILE* out);
