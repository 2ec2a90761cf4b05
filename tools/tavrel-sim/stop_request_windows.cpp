// SPDX-License-Identifier: MIT
#include <windows.h>

#include "tavrel-sim/stop_request.h"

namespace {

std::atomic<bool>* stopFlag = nullptr;

// Runs on a thread of its own that the console starts for the event.
BOOL WINAPI requestStop(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            stopFlag->store(true);
            // The console ends the process once a close event's handler returns; give the
            // server loop the moment it needs to write the final state.
            if (event == CTRL_CLOSE_EVENT) Sleep(500);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void installStopRequest(std::atomic<bool>& requested) {
    stopFlag = &requested;
    SetConsoleCtrlHandler(requestStop, TRUE);
}
