// SPDX-License-Identifier: MIT
#pragma once

// true when the tests run under Wine rather than on Windows itself (always false on other
// systems). For the few tests that meet a known difference of Wine's and skip there.
bool runningUnderWine();
