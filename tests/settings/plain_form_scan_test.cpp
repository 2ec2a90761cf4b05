// SPDX-License-Identifier: MIT
#include "settings/plain_form_scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "settings/config_lines.h"

namespace {

// The values one reading leaves, every slot set beforehand to a mark that shows which ones it
// wrote.
struct ScanSlots {
    // Nine slots, as many integers as the longest form (timethreshold) writes.
    long long integers[9];
    float real;
    char text[ConfigLineReader::kBufferSize];
    int result;

    ScanSlots() {
        // Both readers' slots start from the same marks, so a slot that neither reader writes
        // still compares equal.
        for (long long& value : integers) value = -777;
        real = -777.0F;
        std::strcpy(text, "untouched");
        result = 99;
    }
    // The real is compared by its bytes rather than with ==, so a "nan" both readers store
    // compares equal, while 0.0 and -0.0 count as different.
    bool operator==(const ScanSlots& other) const {
        return std::memcmp(integers, other.integers, sizeof integers) == 0 &&
               std::memcmp(&real, &other.real, sizeof real) == 0 &&
               std::strcmp(text, other.text) == 0 && result == other.result;
    }
};

// A form and the way to call a reader with its targets, so that scanForm() and sscanf()
// are called alike.
struct FormCase {
    const char* format;
    // bySscanf true sends the call to std::sscanf, false to scanForm, with the same line and
    // targets.
    void (*read)(const char* line, ScanSlots& slots, bool bySscanf);
};

template <typename... Values>
int readBy(bool bySscanf, const char* line, const char* format, Values*... values) {
    // One argument list feeds both readers, so the targets cannot differ between them.
    return bySscanf ? std::sscanf(line, format, values...) : scanForm(line, format, values...);
}

// The format field is used only for the keyword and for failure messages; each lambda spells the
// same format again, and the two must stay alike.
const FormCase kForms[] = {
    {"fontsize=%f;", [](const char* line, ScanSlots& s,
                        bool c) { s.result = readBy(c, line, "fontsize=%f;", &s.real); }},
    {"tablesize=%lld,%lld;",
     [](const char* line, ScanSlots& s, bool c) {
         s.result = readBy(c, line, "tablesize=%lld,%lld;", &s.integers[0], &s.integers[1]);
     }},
    {"column=%lld,%lld,%lld,%[^;]",
     [](const char* line, ScanSlots& s, bool c) {
         s.result = readBy(c, line, "column=%lld,%lld,%lld,%[^;]", &s.integers[0], &s.integers[1],
                           &s.integers[2], s.text);
     }},
    {"queuesfilter=%[^;]",
     [](const char* line, ScanSlots& s, bool c) {
         s.result = readBy(c, line, "queuesfilter=%[^;]", s.text);
     }},
    {"timethreshold=%lld:%lld,%lld,%lld,%lld,%lld|%lld,%lld,%lld;",
     [](const char* line, ScanSlots& s, bool c) {
         long long* v = s.integers;
         s.result = readBy(c, line, "timethreshold=%lld:%lld,%lld,%lld,%lld,%lld|%lld,%lld,%lld;",
                           &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
     }},
};

// Each reader gets fresh slots, and every value plus the returned count must match, whichever
// slots a reading leaves unwritten.
void expectAsSscanf(const FormCase& form, const std::string& line) {
    ScanSlots byForm;
    ScanSlots byLibrary;
    form.read(line.c_str(), byForm, false);
    form.read(line.c_str(), byLibrary, true);
    EXPECT_TRUE(byForm == byLibrary) << "form " << form.format << ", line \"" << line << "\": read "
                                     << byForm.result << " values, sscanf " << byLibrary.result;
}

// The keyword of a form: everything before its first conversion.
std::string keywordOf(const char* format) {
    // strcspn gives the length before the first '%': "tablesize=%lld,%lld;" yields "tablesize=".
    return std::string(format, std::strcspn(format, "%"));
}

// A piece of a line: a number of some shape, a separator, or a character that may break it.
std::string randomPiece(std::mt19937& random) {
    static const char* const kOdd[] = {" ",  "\t",  "+",   "-", ".",    "e", "E", "e+", "x",
                                       "0x", "inf", "nan", "a", "\xe9", ";", ",", ":",  "|"};
    // Kinds 0 to 4 make numbers, 5 to 7 a separator, and 8 and 9 an odd piece.
    std::uniform_int_distribution<int> shape(0, 9);
    std::uniform_int_distribution<int> digitCount(0, 21);
    std::uniform_int_distribution<int> digit(0, 9);
    const int kind = shape(random);
    if (kind < 5) {
        std::string number = kind == 0 ? "-" : "";
        // The loop runs count + 1 times: kind 1 gives 1 to 22 digits, enough to overflow long
        // long, and the others give 1 to 6 digits, with kind 0 negative.
        for (int i = digitCount(random) % (kind == 1 ? 22 : 6); i >= 0; --i) {
            number += static_cast<char>('0' + digit(random));
        }
        if (kind == 2) {
            number += '.';
            // The fraction is the digit times 125, so digit 7 appends ".875" and digit 0 appends
            // ".0".
            number += std::to_string(digit(random) * 125);
        }
        return number;
    }
    if (kind < 8) return std::string(1, ",;:|"[digit(random) % 4]);
    // 22 draws modulo 18 pieces make the first four odd pieces come up twice as often as the rest.
    return kOdd[static_cast<std::size_t>(digitCount(random)) % std::size(kOdd)];
}

}  // namespace

// Saved lines, lines with every kind of oddity the C library reads in its own way, and lines
// cut anywhere after the keyword: each reads as sscanf() reads it, values and count.
TEST(PlainFormScan, ReadsEveryLineAsTheCLibraryDoes) {
    // Every tail is tried after every form's keyword, so tails meant for one form also check what
    // the other forms read and count from them.
    const char* const kTails[] = {"9.750000;",
                                  "12;",
                                  "-0.5;",
                                  "1e3;",
                                  "1.;",
                                  ".5;",
                                  "+3;",
                                  " 4;",
                                  "0x1p3;",
                                  "inf;",
                                  "nan;",
                                  "3.4e39;",
                                  "1.5",
                                  "1.5,",
                                  "12345678901234567890;",
                                  "1.123456789012345678;",
                                  "573,497;",
                                  "-1,-2;",
                                  "573, 497;",
                                  "573,497",
                                  "573;497;",
                                  "99999999999999999999,1;",
                                  "0,800,0,AgentID;",
                                  "1,1600,1,Agent name;",
                                  "2,1,0,;",
                                  "3,1,0",
                                  "3,1,0,x;y",
                                  "7001,7002;",
                                  "",
                                  ";",
                                  "600:10,20,30,40,50|5,6,7;",
                                  "600:10,20,30,40,50|5,6,7",
                                  "600:10,20,30,40,50|5,6;",
                                  "-1:-2,-3,-4,-5,-6|-7,-8,-9;"};
    for (const FormCase& form : kForms) {
        const std::string keyword = keywordOf(form.format);
        for (const char* tail : kTails) {
            const std::string line = keyword + tail;
            // The cuts run from the bare keyword up to the whole line: "fontsize=" plus "1.5" is
            // read at lengths 9, 10, 11 and 12.
            for (std::size_t cut = keyword.size(); cut <= line.size(); ++cut) {
                expectAsSscanf(form, line.substr(0, cut));
            }
        }
    }
}

TEST(PlainFormScan, RandomLinesReadAsTheCLibraryReadsThem) {
    // A fixed seed makes a failing line come back on every run.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> pieces(0, 20);
    for (const FormCase& form : kForms) {
        const std::string keyword = keywordOf(form.format);
        for (int round = 0; round < 20000; ++round) {
            std::string line = keyword;
            for (int piece = pieces(random); piece > 0; --piece) line += randomPiece(random);
            expectAsSscanf(form, line);
            // The test stops at the first mismatch rather than reporting it thousands of times.
            if (HasFailure()) return;
        }
    }
}

// What the quick reading takes itself, so that the comparison above covers it.
TEST(PlainFormScan, TakesSavedLinesItselfAndLeavesTheRest) {
    long long values[3] = {};
    char caption[ConfigLineReader::kBufferSize] = {};
    ScanTarget targets[] = {scanTarget(&values[0]), scanTarget(&values[1]), scanTarget(&values[2]),
                            scanTarget(caption)};
    // No ';' ends the line, so %[^;] takes the caption up to the line's end, spaces included.
    EXPECT_EQ(scanPlainForm("0,800,-1,Agent name", "%lld,%lld,%lld,%[^;]", targets, 4), 4);
    EXPECT_EQ(values[2], -1);
    EXPECT_STREQ(caption, "Agent name");
    float points = 0;
    ScanTarget real[] = {scanTarget(&points)};
    EXPECT_EQ(scanPlainForm("9.750000;", "%f;", real, 1), 1);
    EXPECT_EQ(points, 9.75F);
    // A leading blank, a sign, an exponent, a bare point, a missing ';' or a wrong end makes
    // scanPlainForm return kNotPlain instead of reading the line, and the sscanf comparisons above
    // are what check those lines.
    for (const char* odd : {" 9;", "+9;", "9e1;", "9.;", "9", "9,"}) {
        EXPECT_EQ(scanPlainForm(odd, "%f;", real, 1), kNotPlain) << odd;
    }
}
