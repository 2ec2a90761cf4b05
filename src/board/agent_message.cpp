// SPDX-License-Identifier: MIT
#include "board/agent_message.h"

#include <cstdio>

namespace {
template <typename Field>
constexpr int capacityOf() {
    return static_cast<int>(Field::capacity);
}
}  // namespace

// After the fifth comma the digits are read up to the next comma. For "7,Ann,READY,201,3,42,x",
// seconds becomes 42. The result is false if the text ends before the fifth comma, if no digit
// follows it, or if the digits are not ended by a comma.
bool readSecondsInMode(const char* text, int64_t& seconds) {
    constexpr int kCommasBefore = 5;  // id, name, mode, extension, first number
    for (int commas = 0; commas < kCommasBefore; ++text) {
        if (*text == '\0') return false;
        if (*text == ',') ++commas;
    }
    if (*text < '0' || *text > '9') return false;
    seconds = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        seconds = seconds * 10 + (*text - '0');
        // Checked after each digit, so a long run of digits is refused as soon as it passes the
        // bound instead of growing further.
        if (seconds > kMostServerSeconds) return false;
    }
    return *text == ',';
}

// "%%" gives a literal '%', so a capacity of 15 yields "%15[^,]". The fifth and sixth fields are
// numbers that are read and thrown away with "%*d". The last field is read up to whitespace.
void AgentMessageScan::compose() {
    // The widths come from the fields themselves, so the scan can never write past them.
    std::snprintf(format, sizeof format,
                  "%%%d[^,],%%%d[^,],%%%d[^,],%%%d[^,],%%*d,%%*d,%%%d[^,],%%%ds",
                  capacityOf<decltype(AgentMessageFields::agentid)>(),
                  capacityOf<decltype(AgentMessageFields::agentname)>(),
                  capacityOf<decltype(AgentMessageFields::mode)>(),
                  capacityOf<decltype(AgentMessageFields::extension)>(),
                  capacityOf<decltype(AgentMessageFields::dnstate)>(),
                  capacityOf<decltype(AgentMessageFields::queues)>());
}

// Only the six text conversions count toward the result; the skipped numbers do not. An empty
// field between two commas makes its "%[^,]" fail, so the message is refused.
bool AgentMessageScan::scan(const char* text, AgentMessageFields& fields) const {
    if (text == nullptr) return false;
    constexpr int kTextFields = 6;
    return std::sscanf(text, format, fields.agentid.text, fields.agentname.text, fields.mode.text,
                       fields.extension.text, fields.dnstate.text,
                       fields.queues.text) == kTextFields;
}
