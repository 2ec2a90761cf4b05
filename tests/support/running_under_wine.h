// SPDX-License-Identifier: MIT
#pragma once

// True when a Windows build runs under Wine, which differs from Windows in a few socket
// details that the tests then skip, saying why.
bool runningUnderWine();
