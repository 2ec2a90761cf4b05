// SPDX-License-Identifier: MIT
#include "app/program_information.h"

#include <cstring>

#include "app/usage_lines.h"

InformationRequest informationRequested(int argc, const char* const* argv) {
    for (int index = 1; index < argc; ++index) {
        const char* argument = argv[index];
        if (argument == nullptr) continue;
        if (std::strcmp(argument, "--help") == 0) return InformationRequest::Help;
        if (std::strcmp(argument, "--version") == 0) return InformationRequest::Version;
    }
    return InformationRequest::None;
}

namespace {

constexpr int kSpacesPerDepth = 4;

template <std::size_t Count>
void printLines(const UsageLine (&lines)[Count], std::FILE* out) {
    for (const UsageLine& line : lines) {
        std::fprintf(out, "%*s%s\n", line.depth * kSpacesPerDepth, "", line.text);
    }
}

// The About box's block as it is there, then the extensions after a blank line.
void printUsage(std::FILE* out) {
    printLines(kUsageLines, out);
    std::fputc('\n', out);
    printLines(kExtensionLines, out);
}

}  // namespace

int printInformation(InformationRequest request, std::FILE* out) {
    if (request == InformationRequest::Help) printUsage(out);
    if (request == InformationRequest::Version) std::fprintf(out, "Brevix %s\n", BREVIX_VERSION);
    // A closed or full output (brevix --help >/dev/full) is a failure the caller should see.
    return std::fflush(out) == 0 && std::ferror(out) == 0 ? 0 : 1;
}
