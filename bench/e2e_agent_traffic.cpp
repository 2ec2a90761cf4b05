// SPDX-License-Identifier: MIT
#include "e2e_agent_traffic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "link/wire_protocol.h"

namespace {

// stateChanges never gives a state above 11 (the mix has 12 entries), and fieldsOf compares this
// text by value, not by index, to give such an agent the extension "none".
constexpr char kLoggedOutMode[] = "LOGGEDOUT";

// One entry of the mix: the mode and extension state are always sent together, and weight is the
// entry's relative share of stateChanges' draws.
struct AgentState {
    const char* mode;
    const char* extState;
    int weight;
};

// A busy call centre: mostly on calls or ready, some after-call work, a few breaks and
// log-outs. AUX6 shows under its title, so the mode column is checked through the board.
constexpr AgentState kStates[] = {
    {"READY", "IDLE", 20},
    {"ACD", "ACDCALL", 20},
    {"ACD", "HELD", 6},
    {"ACD", "INUSE", 6},
    {"ACWIB", "IDLE", 10},
    {"ACWOB", "IDLE", 3},
    {"NOTREADY", "UNAVAILABLE", 8},
    {"OUTBOUND-NR", "DIALING", 6},
    {"INBOUND-NR", "INUSE", 3},
    {"AUX6", "IDLE", 4},
    {"AUX9", "UNAVAILABLE", 2},
    {kLoggedOutMode, "unknown", 2},
};
// fieldsOf takes the message's state modulo this count of 12, so any uint8_t picks an entry; for
// example, state 13 gives entry 1 (ACD, ACDCALL).
constexpr std::size_t kStateCount = sizeof kStates / sizeof kStates[0];
// stateChanges seeds a fresh generator from this on every call, which is why equal calls give
// equal messages.
constexpr std::mt19937::result_type kRandomStart = 19991231;
// The name's "Agent %d" part holds no " #", so the first occurrence that sequenceInName finds is
// always the one fieldsOf wrote.
constexpr char kSequenceMark[] = " #";
constexpr std::size_t kMaxBody = 160;

}  // namespace

// For example, agent 17 with sequence 1234 and state 1 gives id "1017", name "Agent 17 #1234",
// mode "ACD", extension "4017", extState "ACDCALL" and queues "Q3,Q12" (17 % 7 = 3, 10 + 17 % 5 =
// 12).
AgentFields fieldsOf(const AgentMessage& message) {
    const AgentState& state = kStates[message.state % kStateCount];
    AgentFields fields{};
    std::snprintf(fields.id, sizeof fields.id, "%d", 1000 + message.agent);
    std::snprintf(fields.name, sizeof fields.name, "Agent %d%s%u", message.agent, kSequenceMark,
                  message.sequence);
    fields.mode = state.mode;
    // A logged-out agent has no extension.
    if (std::strcmp(state.mode, kLoggedOutMode) == 0) {
        std::snprintf(fields.extension, sizeof fields.extension, "none");
    } else {
        std::snprintf(fields.extension, sizeof fields.extension, "%d", 4000 + message.agent);
    }
    fields.extState = state.extState;
    std::snprintf(fields.queues, sizeof fields.queues, "Q%d,Q%d", message.agent % 7,
                  10 + message.agent % 5);
    return fields;
}

std::size_t bodyOf(const AgentMessage& message, char* out, std::size_t capacity) {
    const AgentFields fields = fieldsOf(message);
    // The body has the fixed first field 1008 and two zero fields between the extension and the
    // extension state.
    const int length =
        std::snprintf(out, capacity, "1008,%s,%s,%s,%s,0,0,%s,%s", fields.id, fields.name,
                      fields.mode, fields.extension, fields.extState, fields.queues);
    // snprintf gives a negative length only on an encoding error, and that is returned as 0.
    return length < 0 ? 0 : static_cast<std::size_t>(length);
}

// ends[i] is the byte count after message i's frame is appended, so it is one past that frame;
// frames of 60 and 62 bytes give ends {60, 122}.
FrameStream framesOf(const std::vector<AgentMessage>& messages) {
    FrameStream stream;
    stream.ends.reserve(messages.size());
    for (const AgentMessage& message : messages) {
        char body[kMaxBody];
        const std::size_t length = bodyOf(message, body, sizeof body);
        // Room for the header and the largest body that bodyOf can write into the kMaxBody buffer.
        unsigned char frame[kFrameHeaderSize + kMaxBody];
        const std::size_t size = buildFrame(body, length, frame, sizeof frame);
        stream.bytes.insert(stream.bytes.end(), frame, frame + size);
        stream.ends.push_back(stream.bytes.size());
    }
    return stream;
}

// Later messages overwrite earlier ones, so each slot keeps the agent's last message in list
// order. Agents that never appear keep a default message (agent 0, sequence 0, state 0). Every
// message's agent must lie in 0 .. kBoardAgents - 1.
std::vector<AgentMessage> lastOfEachAgent(const std::vector<AgentMessage>& messages) {
    std::vector<AgentMessage> last(kBoardAgents);
    for (const AgentMessage& message : messages) last[message.agent] = message;
    return last;
}

bool sequenceInName(const char* name, uint32_t& sequence) {
    const char* mark = std::strstr(name, kSequenceMark);
    if (mark == nullptr) return false;
    char* end = nullptr;
    // sizeof kSequenceMark - 1 is the mark's length without its terminator, so digits are read
    // from just after " #".
    const unsigned long value = std::strtoul(mark + sizeof kSequenceMark - 1, &end, 10);
    // Fails when no digit follows the mark or any text follows the digits; "Agent 17 #12x" gives
    // false.
    if (end == mark + sizeof kSequenceMark - 1 || *end != '\0') return false;
    sequence = static_cast<uint32_t>(value);
    return true;
}

// State 0 is READY with IDLE, and each agent's sequence number equals its agent number.
std::vector<AgentMessage> firstReports() {
    std::vector<AgentMessage> messages;
    for (int agent = 0; agent < kBoardAgents; ++agent) {
        messages.push_back({agent, static_cast<uint32_t>(agent), 0});
    }
    return messages;
}

std::vector<AgentMessage> stateChanges(std::size_t count, uint32_t firstSequence) {
    std::mt19937 random(kRandomStart);
    std::vector<int> weights;
    for (const AgentState& state : kStates) weights.push_back(state.weight);
    // Each state is picked with probability weight / 90, the weights' sum; READY is picked 20
    // times in 90.
    std::discrete_distribution<int> pickState(weights.begin(), weights.end());
    std::uniform_int_distribution<int> pickAgent(0, kBoardAgents - 1);
    std::vector<AgentMessage> messages(count);
    for (std::size_t index = 0; index < count; ++index) {
        // Elements of a braced list are evaluated left to right, so the agent is always drawn
        // before the state; swapping them would change every message.
        messages[index] = {pickAgent(random), firstSequence + static_cast<uint32_t>(index),
                           static_cast<uint8_t>(pickState(random))};
    }
    return messages;
}
