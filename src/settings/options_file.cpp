// SPDX-License-Identifier: MIT
#include "settings/options_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "settings/config_lines.h"
#include "settings/regular_file.h"

namespace {

// Room for every message: a quoted line holds at most 509 characters.
constexpr int kDebugLineSize = 1024;

// Carries the tables being filled, together with the settings and log that every complaint needs,
// so each line reader takes one argument for all three. The tables stay writable through the
// reference even though the context itself is passed as const.
struct OptionsContext {
    OptionTables& tables;
    const BoardSettings& settings;
    const DebugLog& log;
};

// Complaints about the file go to the debug log only, and only with -debug.
[[gnu::format(printf, 3, 4)]] void debugLine(const BoardSettings& settings, const DebugLog& log,
                                             const char* format, ...) {
    // Returns before any formatting, so without -debug a complaint costs nothing. `vsnprintf` cuts
    // a longer message to 1023 characters plus its terminator.
    if (!settings.debug) return;
    char text[kDebugLineSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log.writeDebugLog(text);
}

// The first three values are the fore colour's red, green and blue; the last three are the back
// colour's.
ColourPair colourPairOf(const long long (&rgb)[6]) {
    return {
        rgbColour(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2])),
        rgbColour(static_cast<int>(rgb[3]), static_cast<int>(rgb[4]), static_cast<int>(rgb[5]))};
}

// "AUX<n>=<title>": the title runs to the first ';', CR, LF or the end and needs at least one
// character; without one the line is not an AUX line at all.
bool applyAuxTitle(const OptionsContext& context, const char* line) {
    long long number = 0;
    int titleStart = -1;
    // `%n` stores how far the scan got and is not counted in the result. It stays -1 when the
    // match stops before it, as in "AUX5" without '='. Example: "AUX3=Sales;" gives number 3,
    // titleStart 5 and titleLength 5.
    if (std::sscanf(line, "AUX%lld=%n", &number, &titleStart) != 1 || titleStart < 0) return false;
    const char* title = line + titleStart;
    const std::size_t titleLength = std::strcspn(title, ";\r\n");
    // Returning false here passes the line on to the later forms. A line such as "AUX3=;" then
    // matches none of them and is logged as an unknown option.
    if (titleLength == 0 || !allFitInt32(&number, 1)) return false;

    const int n = static_cast<int>(number);
    // The number was read but names no title slot. Returning true keeps the line from also being
    // logged as unknown.
    if (n < AuxTitleTable::kFirst || n > AuxTitleTable::kLast) {
        debugLine(context.settings, context.log, "readOptions()->AUX%d is invalid; ignored", n);
        return true;
    }
    char value[ConfigLineReader::kBufferSize];
    // The title is copied because in the line it ends at ';' rather than at a terminator. The copy
    // is bounded to the buffer less one byte.
    const std::size_t kept = std::min(titleLength, sizeof value - 1);
    std::memcpy(value, title, kept);
    value[kept] = '\0';
    char label[32];
    std::snprintf(label, sizeof label, "**WRN AUX%d", n);
    // Subtracting `kFirst` maps the first AUX number to slot 0.
    validStringOptionSize(label, context.tables.auxTitles.title[n - AuxTitleTable::kFirst], value,
                          context.settings, context.log);
    return true;
}

// extcolor and agentcolor differ only in their key, their table and their warning.
struct ColourForm {
    const char* scanFormat;  // state, then fore and back as red,green,blue
    ColourPair* slots;
    int slotCount;
    const char* rejectFormat;  // takes the state and the line
};

// All seven conversions must succeed and fit int32; otherwise the line falls through to the next
// form.
bool applyColourLine(const OptionsContext& context, const char* line, const ColourForm& form) {
    long long state = 0;
    long long rgb[6] = {};
    if (std::sscanf(line, form.scanFormat, &state, &rgb[0], &rgb[1], &rgb[2], &rgb[3], &rgb[4],
                    &rgb[5]) != 7 ||
        !allFitInt32(&state, 1) || !allFitInt32(rgb, 6)) {
        return false;
    }
    // The state indexes `slots` directly, so the valid range is 0 to slotCount-1. A later line for
    // the same state overwrites an earlier one.
    if (state < 0 || state >= form.slotCount) {
        debugLine(context.settings, context.log, form.rejectFormat, static_cast<int>(state), line);
        return true;
    }
    form.slots[state] = colourPairOf(rgb);
    return true;
}

// The tests in their fixed order; the first that fails discards the line with its warning.
bool thresholdAccepted(const OptionsContext& context, const char* line, int state, int from,
                       int to) {
    const BoardSettings& settings = context.settings;
    // State 0 is refused, so a threshold state runs from 1 to kSlots-1.
    if (state < 1 || state >= ThresholdTable::kSlots) {
        debugLine(settings, context.log, "**WRN invalid timethreshold <state>=%d; [%s] discarded",
                  state, line);
        return false;
    }
    // -1 is the only negative `to` allowed, and it skips the ordering test below. Example: 60,30
    // is discarded, while 60,-1 is kept.
    if (from < 0 || to < -1) {
        debugLine(settings, context.log,
                  "**WRN invalid timethreshold->fromValue/toValue cannot be negative; [%s] "
                  "discarded",
                  line);
        return false;
    }
    if (to != -1 && from >= to) {
        debugLine(settings, context.log,
                  "**WRN invalid timethreshold->fromValue must be below toValue; [%s] discarded",
                  line);
        return false;
    }
    // A state keeps its first kMaxBands bands; any band after those is discarded with this
    // warning.
    if (context.tables.thresholds.slot[state].count >= ThresholdTable::kMaxBands) {
        debugLine(settings, context.log,
                  "**WRN timethreshold->too many entry for state[%d]; [%s] discarded", state, line);
        return false;
    }
    return true;
}

bool applyThreshold(const OptionsContext& context, const char* line) {
    long long range[3] = {};  // state, from, to
    long long rgb[6] = {};
    if (std::sscanf(line, "timethreshold=%lld:%lld,%lld,%lld,%lld,%lld|%lld,%lld,%lld;", &range[0],
                    &range[1], &range[2], &rgb[0], &rgb[1], &rgb[2], &rgb[3], &rgb[4],
                    &rgb[5]) != 9 ||
        !allFitInt32(range, 3) || !allFitInt32(rgb, 6)) {
        return false;
    }
    const int state = static_cast<int>(range[0]);
    const int from = static_cast<int>(range[1]);
    const int to = static_cast<int>(range[2]);
    // A refused line still returns true: its form was read, so it is not reported again as
    // unknown.
    if (!thresholdAccepted(context, line, state, from, to)) return true;

    ThresholdTable::Slot& slot = context.tables.thresholds.slot[state];
    // This index is in range because `thresholdAccepted` checked that count < kMaxBands. Bands
    // stay in file order.
    ThresholdBand& band = slot.bands[slot.count++];
    band = {from, to, colourPairOf(rgb)};
    // The count is logged after the increment, so a state's first band shows cnt[1].
    debugLine(context.settings, context.log,
              "**DEB added->timethreshold[%d] cnt[%d] %d,%d (%08X)/(%08X)", state, slot.count, from,
              to, band.colours.fore, band.colours.back);
    return true;
}

// "alarm=<state>:<seconds>;": one limit per mode slot, the last line wins.
bool applyAlarm(const OptionsContext& context, const char* line) {
    long long numbers[2] = {};  // state, seconds
    if (std::sscanf(line, "alarm=%lld:%lld;", &numbers[0], &numbers[1]) != 2 ||
        !allFitInt32(numbers, 2)) {
        return false;
    }
    const int state = static_cast<int>(numbers[0]);
    const int seconds = static_cast<int>(numbers[1]);
    // An out-of-range state or a limit under one second leaves the slot's earlier value in place.
    if (state < 1 || state >= AlarmTable::kSlots) {
        debugLine(context.settings, context.log, "**WRN invalid alarm <state>=%d; [%s] discarded",
                  state, line);
    } else if (seconds < 1) {
        debugLine(context.settings, context.log,
                  "**WRN invalid alarm->seconds must be 1 or more; [%s] discarded", line);
    } else {
        context.tables.alarms.seconds[state] = seconds;
        debugLine(context.settings, context.log, "**DEB added->alarm[%d] %d", state, seconds);
    }
    return true;
}

// "historydays=<days>;": how long the history record keeps what it holds.
bool applyHistoryDays(const OptionsContext& context, const char* line) {
    long long days = 0;
    if (std::sscanf(line, "historydays=%lld;", &days) != 1 || !allFitInt32(&days, 1)) return false;
    // A rejected value keeps the default or the last accepted line's days.
    if (days < 1 || days > HistoryOptions::kMostDays) {
        debugLine(context.settings, context.log,
                  "**WRN invalid historydays=%lld (1...%d); [%s] discarded", days,
                  static_cast<int>(HistoryOptions::kMostDays), line);
    } else {
        context.tables.history.keepDays = static_cast<int32_t>(days);
    }
    return true;
}

// "shiftstart=<hh>:<mm>;": the local time at which the day's totals begin.
bool applyShiftStart(const OptionsContext& context, const char* line) {
    long long clock[2] = {};  // hours, minutes
    if (std::sscanf(line, "shiftstart=%lld:%lld;", &clock[0], &clock[1]) != 2 ||
        !allFitInt32(clock, 2)) {
        return false;
    }
    if (clock[0] < 0 || clock[0] > 23 || clock[1] < 0 || clock[1] > 59) {
        debugLine(context.settings, context.log,
                  "**WRN invalid shiftstart (00:00...23:59); [%s] discarded", line);
    } else {
        // The time is stored as minutes after midnight: 07:30 gives 7*60+30 = 450.
        context.tables.history.shiftStartMinutes = static_cast<int32_t>(clock[0] * 60 + clock[1]);
    }
    return true;
}

// Each reader returns true once its form is read, whether it kept the value or refused it. Only a
// line that no reader takes reaches the final warning. The two `ColourForm` values are built on
// each call because their slots point into this context's tables.
void applyOptionLine(const OptionsContext& context, const char* line) {
    const ColourForm extColour{"extcolor=%lld:%lld,%lld,%lld|%lld,%lld,%lld;",
                               context.tables.extColours.slot, ExtColourTable::kSlots,
                               "**WRN invalid excolor <state>=%d; [%s] discarded"};
    const ColourForm agentColour{"agentcolor=%lld:%lld,%lld,%lld|%lld,%lld,%lld;",
                                 context.tables.agentColours.slot, AgentColourTable::kSlots,
                                 "**WRN invalid agentcolor <state>=%d; [%s] discarded"};
    if (applyAuxTitle(context, line)) return;
    if (applyColourLine(context, line, extColour)) return;
    if (applyColourLine(context, line, agentColour)) return;
    if (applyThreshold(context, line)) return;
    if (applyAlarm(context, line)) return;
    if (applyHistoryDays(context, line)) return;
    if (applyShiftStart(context, line)) return;
    debugLine(context.settings, context.log, "**WRN: unknown option line [%s] discarded", line);
}

}  // namespace

int readOptions(OptionTables& tables, const BoardSettings& settings, const DebugLog& log) {
    // The defaults are set before the file is opened, so a missing file leaves them in place.
    // Every call starts again from the defaults, not from an earlier read.
    tables.setDefaults();
    std::FILE* file = openRegularFileForReading(kOptionsFileName);
    if (file == nullptr) return 0;
    const OptionsContext context{tables, settings, log};
    ConfigLineReader lines(file);
    while (const char* line = lines.next()) applyOptionLine(context, line);
    std::fclose(file);
    return 1;
}

void validStringOptionSize(const char* label, FixedText<15>& destination, const char* value,
                           const BoardSettings& settings, const DebugLog& log) {
    // A null or empty value leaves the destination's current title untouched.
    if (value == nullptr || value[0] == '\0') return;
    const std::size_t length = std::strlen(value);
    const int maxLength = static_cast<int>(FixedText<15>::capacity);
    // The warning fires once the length reaches the capacity, not only when it exceeds it. It
    // reports the full length and the full value before `assign` stores it.
    if (length >= FixedText<15>::capacity) {
        debugLine(settings, log,
                  "WRN validStringOptionSize(%s)->sz(%d) of (%s) is >= maxlen(%d); truncated",
                  label, static_cast<int>(length), value, maxLength);
    }
    destination.assign(value);
}
