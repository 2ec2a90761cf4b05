// SPDX-License-Identifier: MIT
// brevix-history-morning: writes a record of a made-up morning for the pictures of -history
// (scripts/history-screenshot.sh), and the agents' states at its end as a replay file for
// tavrel-sim, so that a board started afterwards goes on with the same agents.
//   brevix-history-morning <record file> <replay file> <shift start hh:mm> <minutes down>
// The morning runs from the shift start until now; the record ends <minutes down> before now,
// when the board went down. Every agent logs in during the first quarter of an hour and then takes
// calls, with after-call work, now and then a break or a spell of not ready.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "board/agent_record.h"
#include "history/history_entry.h"
#include "history/shift_start.h"
#include "history/sqlite_history_store.h"

namespace {

constexpr int64_t kMinute = 60'000;

struct MorningAgent {
    const char* id;
    const char* name;
    const char* extension;
    const char* queues;
};

constexpr MorningAgent kAgents[] = {
    {"4101", "Maria Keller", "2101", "Sales|Service"},
    {"4102", "Jonas Novak", "2102", "Service"},
    {"4103", "Aylin Yilmaz", "2103", "Sales"},
    {"4104", "Pieter de Vries", "2104", "Service|Billing"},
    {"4105", "Sofia Rossi", "2105", "Billing"},
    {"4106", "Liam O'Brien", "2106", "Sales|Service"},
    {"4107", "Chloe Martin", "2107", "Service"},
    {"4108", "Kwame Mensah", "2108", "Sales"},
    {"4109", "Ingrid Dahl", "2109", "Billing|Service"},
    {"4110", "Ravi Sharma", "2110", "Sales|Billing"},
    {"4111", "Elena Petrova", "2111", "Service"},
    {"4112", "Tomasz Kowalski", "2112", "Sales"},
};

// A mode as the record keeps it: the text the board shows and its code.
struct Spell {
    const char* mode;
    int32_t code;
    const char* extensionState;
    int64_t shortestMs;
    int64_t longestMs;
};

constexpr Spell kLoggedOut{"LOGGEDOUT", kModeLoggedOut, "UNAVAILABLE", 0, 0};
constexpr Spell kReady{"READY", kModeReady, "IDLE", kMinute / 2, 4 * kMinute};
constexpr Spell kCall{"ACD", kModeAcd, "ACDCALL", 2 * kMinute, 9 * kMinute};
constexpr Spell kAfterCall{"ACWIB", kModeAcwIb, "IDLE", kMinute / 3, 5 * kMinute / 2};
constexpr Spell kBreak{"Break", kModeAux6 + 1, "IDLE", 8 * kMinute, 15 * kMinute};
constexpr Spell kNotReady{"NOTREADY", kModeNotReady, "IDLE", 2 * kMinute, 5 * kMinute};

class Morning {
  public:
    Morning(int64_t fromMs, int64_t downMs, int64_t nowMs)
        : fromMs_(fromMs), downMs_(downMs), nowMs_(nowMs) {}

    void addAgent(const MorningAgent& agent, std::mt19937& random) {
        // As the server sends every agent when the board registers: logged out so far.
        entries_.push_back(entryFor(agent, kLoggedOut, fromMs_ - 5 * kMinute + 500));
        int64_t at = fromMs_ + std::uniform_int_distribution<int64_t>(0, 15 * kMinute)(random);
        bool hadBreak = false;
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        for (int step = 0; at < nowMs_; ++step) {
            const Spell* spell = &kReady;
            if (step % 3 == 1) spell = &kCall;
            if (step % 3 == 2) spell = &kAfterCall;
            // Now and then, instead of waiting ready: a break (one a morning) or not ready.
            if (step % 3 == 0 && step > 0) {
                const double roll = chance(random);
                if (!hadBreak && at > fromMs_ + 90 * kMinute && roll < 0.3) {
                    spell = &kBreak;
                    hadBreak = true;
                } else if (roll > 0.93) {
                    spell = &kNotReady;
                }
            }
            // The record ends when the board went down; the agents went on.
            const HistoryEntry entry = entryFor(agent, *spell, at);
            if (at < downMs_) entries_.push_back(entry);
            last_[&agent - kAgents] = entry;
            at +=
                std::uniform_int_distribution<int64_t>(spell->shortestMs, spell->longestMs)(random);
            if (spell == &kBreak || spell == &kNotReady) step = 2;  // ready again after it
        }
    }

    // The board ran from a few minutes before the shift until it went down.
    void addBoardRun() {
        entries_.push_back(linkEvent(fromMs_ - 5 * kMinute, LinkEventKind::BoardStarted));
        entries_.push_back(linkEvent(fromMs_ - 5 * kMinute, LinkEventKind::Connected));
        entries_.push_back(linkEvent(fromMs_ - 5 * kMinute + 300, LinkEventKind::Live));
        entries_.push_back(linkEvent(downMs_, LinkEventKind::BoardEnded));
    }

    bool write(const char* path) {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const HistoryEntry& a, const HistoryEntry& b) {
                             return a.receivedMs < b.receivedMs;
                         });
        SqliteHistoryStore store(path);
        const StoreOpening opening = store.open();
        if (!opening.opened) {
            std::fprintf(stderr, "%s\n", opening.note.c_str());
            return false;
        }
        if (!store.write(entries_.data(), entries_.size())) {
            std::fprintf(stderr, "%s: %s\n", path, store.lastError());
            return false;
        }
        return true;
    }

    // Each agent's state now, as messages tavrel-sim sends at once.
    bool writeReplay(const char* path) const {
        std::FILE* file = std::fopen(path, "w");
        if (file == nullptr) return false;
        for (const HistoryEntry& entry : last_) {
            // An auxiliary mode goes out as the server names it, the board shows its title.
            const char* mode = entry.modeCode == kBreak.code ? "AUX7" : entry.mode.c_str();
            std::fprintf(file, "0 1008,%s,%s,%s,%s,0,%lld,%s,%s\n", entry.agentId.c_str(),
                         entry.name.c_str(), mode, entry.extension.c_str(),
                         static_cast<long long>((nowMs_ - entry.receivedMs) / 1000),
                         entry.extensionState.c_str(), entry.queues.c_str());
        }
        return std::fclose(file) == 0;
    }

  private:
    static HistoryEntry entryFor(const MorningAgent& agent, const Spell& spell, int64_t atMs) {
        HistoryEntry entry;
        entry.kind = HistoryEntry::Kind::Agent;
        entry.receivedMs = atMs;
        entry.agentId.assign(agent.id);
        entry.name.assign(agent.name);
        entry.mode.assign(spell.mode);
        entry.modeCode = spell.code;
        entry.modeStart = atMs / 1000;
        entry.extension.assign(agent.extension);
        entry.extensionState.assign(spell.extensionState);
        entry.queues.assign(agent.queues);
        return entry;
    }
    static HistoryEntry linkEvent(int64_t atMs, LinkEventKind event) {
        HistoryEntry entry;
        entry.kind = HistoryEntry::Kind::Link;
        entry.receivedMs = atMs;
        entry.event = event;
        return entry;
    }

    int64_t fromMs_;
    int64_t downMs_;
    int64_t nowMs_;
    std::vector<HistoryEntry> entries_;
    HistoryEntry last_[std::size(kAgents)];
};

}  // namespace

int main(int argc, char** argv) {
    int hour = 0;
    int minute = 0;
    if (argc != 5 || std::sscanf(argv[3], "%d:%d", &hour, &minute) != 2) {
        std::fprintf(stderr,
                     "usage: brevix-history-morning <record file> <replay file> <hh:mm> "
                     "<minutes down>\n");
        return 2;
    }
    const int64_t now = systemMilliseconds();
    const int64_t shiftStart = shiftStartBefore(now, hour * 60 + minute);
    const int64_t wentDown = now - std::atoll(argv[4]) * kMinute;
    Morning morning(shiftStart, wentDown, now);
    std::mt19937 random(20261214);  // the same morning every time
    for (const MorningAgent& agent : kAgents) morning.addAgent(agent, random);
    morning.addBoardRun();
    if (!morning.write(argv[1])) return 1;
    return morning.writeReplay(argv[2]) ? 0 : 1;
}
