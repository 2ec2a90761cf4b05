// SPDX-License-Identifier: MIT
#include "app/program_information.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/usage_lines.h"

namespace {

// Puts a program name in front of the switches, so each case lists only what follows it; the
// vector is taken by value, so the insert leaves the case's own list as it was.
InformationRequest requested(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "brevix");
    return informationRequested(static_cast<int>(arguments.size()), arguments.data());
}

struct RequestCase {
    std::vector<const char*> arguments;
    InformationRequest expected;
};

// Only an exact "--help" or "--version" is a question, and other switches around it change
// nothing; with both given, the first one wins, so "--version --help" gives Version and "--help
// --version" gives Help.
TEST(ProgramInformation, OnlyTheWholeArgumentsHelpAndVersionAreQuestions) {
    const RequestCase cases[] = {
        {{}, InformationRequest::None},
        {{"-host127.0.0.1", "-colors"}, InformationRequest::None},
        {{"--help"}, InformationRequest::Help},
        {{"--version"}, InformationRequest::Version},
        {{"-colors", "-host127.0.0.1", "--version"}, InformationRequest::Version},
        {{"--version", "--help"}, InformationRequest::Version},
        {{"--help", "--version"}, InformationRequest::Help},
        // Everything else stays the window's to ignore, as before.
        {{"-help"}, InformationRequest::None},
        {{"-h"}, InformationRequest::None},
        {{"--HELP"}, InformationRequest::None},
        {{"--help=all"}, InformationRequest::None},
        {{"--versions"}, InformationRequest::None},
        {{"-version"}, InformationRequest::None},
        {{"-host--help"}, InformationRequest::None},
    };
    for (const RequestCase& c : cases) {
        std::string shown;
        // Joins the switches, each followed by a space, so that a failing case names itself; the
        // empty case traces an empty text.
        for (const char* argument : c.arguments) shown += std::string(argument) + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(requested(c.arguments), c.expected);
    }
}

TEST(ProgramInformation, ThePrograms0thArgumentIsNeverAQuestion) {
    // With argc 1 only the program's name is passed, so an argv[0] spelled "--help" must be
    // skipped; the trailing null ends the array as a real argv does.
    const char* argv[] = {"--help", nullptr};
    EXPECT_EQ(informationRequested(1, argv), InformationRequest::None);
}

// Sends the answer to an anonymous temporary file, rewinds it and reads it back one byte at a time
// up to EOF, so the test compares the exact text written; exitCode carries printInformation's
// result out.
std::string printed(InformationRequest request, int& exitCode) {
    std::FILE* out = std::tmpfile();
    exitCode = printInformation(request, out);
    std::rewind(out);
    std::string text;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

TEST(ProgramInformation, VersionNamesTheProgramAndItsFourPartVersion) {
    int exitCode = -1;
    EXPECT_EQ(printed(InformationRequest::Version, exitCode), "Brevix 1.0.0.1\n");
    EXPECT_EQ(exitCode, 0);
}

// Rebuilds the expected lines with four spaces for each level of depth, so a line at depth 2
// starts with eight spaces, and each line ends in a newline.
std::string indented(const UsageLine* begin, const UsageLine* end) {
    std::string text;
    for (const UsageLine* line = begin; line != end; ++line)
        text += std::string(line->depth * 4, ' ') + line->text + "\n";
    return text;
}

TEST(ProgramInformation, HelpIsTheAboutBoxsUsageBlockThenTheExtensions) {
    int exitCode = -1;
    const std::string text = printed(InformationRequest::Help, exitCode);
    EXPECT_EQ(exitCode, 0);
    const std::string usage = indented(std::begin(kUsageLines), std::end(kUsageLines));
    // Help must be the usage block, one blank line, then the extension lines, with nothing else
    // before, between or after.
    EXPECT_EQ(text,
              usage + "\n" + indented(std::begin(kExtensionLines), std::end(kExtensionLines)));
    EXPECT_TRUE(usage.starts_with(
        "Usage: Brevix [-debug] -host<host> -port<port> -timer<dur-timer> [-colors] [-restore]\n"
        "    <host> = Tavrel host name or IP address\n"));
    EXPECT_TRUE(usage.ends_with("        Refer to sample Brevix.ini for detail\n"));

    // Every switch and line the program takes beyond the About box's is explained.
    const std::string extensions = text.substr(usage.size());
    // The extensions start at the blank line after the usage block, so every name written with a
    // leading newline and four spaces matches only a line at depth 1, not a mention in the middle
    // of a line.
    for (const char* name :
         {"\n    -fit = ", "\n    -reconnect = ", "\n    -sound = ", "\n    -servertimes = ",
          "\n    -history = ", "\n    -web<port> = ", "\n    -webhost<address> = ",
          "\n    -webtoken<token> = ", "--version",
          "\n    alarm=<state>:", "\n    historydays=<days>;", "\n    shiftstart=<hh:mm>;",
          "\n    fitgrid=<0/1>;", "\n    statecounters=<0/1>;", "\n    sortcolumn=<column>,"})
        EXPECT_NE(extensions.find(name), std::string::npos) << name;
}

TEST(ProgramInformation, AnAnswerThatCannotBeWrittenEndsWithExitCode1) {
    // Opening /dev/full succeeds, but every write to it fails for lack of space, so the answer
    // cannot be written and printInformation must return 1; the ASSERT stops the test where the
    // device does not exist.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(printInformation(InformationRequest::Help, full), 1);
    std::fclose(full);
}

}  // namespace
