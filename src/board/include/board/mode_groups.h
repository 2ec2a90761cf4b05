// SPDX-License-Identifier: MIT
#pragma once

#include "board/agent_record.h"

// The groups the queue figures count agents in, by their mode.
enum class ModeGroup {
    LoggedOut,
    Ready,
    OnCall,     // ACD, INBOUND-NR, OUTBOUND-NR
    AfterCall,  // ACWIB, ACWOB
    NotReady,   // NOTREADY and the auxiliary modes
    Other,      // logged in, in a mode of no group
};

inline ModeGroup modeGroupOf(const AgentRecord& record) {
    const int32_t code = record.modecode;
    if (record.loggedout == 1 || code == kModeLoggedOut) return ModeGroup::LoggedOut;
    if (code == kModeReady) return ModeGroup::Ready;
    if (code == kModeAcd || code == kModeInboundNr || code == kModeOutboundNr)
        return ModeGroup::OnCall;
    if (code == kModeAcwIb || code == kModeAcwOb) return ModeGroup::AfterCall;
    if (code == kModeNotReady || (code >= kModeAux6 && code <= kModeAux11))
        return ModeGroup::NotReady;
    return ModeGroup::Other;
}
