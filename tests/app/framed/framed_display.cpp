// SPDX-License-Identifier: MIT
#include "framed_display.h"

#include <cstdlib>

#if defined(__SANITIZE_THREAD__)
// On a real X display Qt also goes through libX11 and its extension libraries (cursors, render),
// which take and drop libX11's locks across library boundaries that the checker, without
// those libraries built for it, cannot follow. Calls from uninstrumented libraries are left
// out; our own code is checked as before.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}
#endif

#if defined(__SANITIZE_ADDRESS__)
// On a real X display Qt's platform talks to the session bus through libdbus, which keeps a
// buffer of its own until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so.3\n";
}
#endif

void FramedDisplay::SetUp() {
    skipReason = XSession::missingPrograms();
    if (!skipReason.empty()) return;
    const char* screen = std::getenv("BREVIX_FRAMED_SCREEN");
    if (!session.start(screen != nullptr ? screen : "1920x1080")) {
        startFailure = session.failure();
        return;  // the tests fail, saying why
    }
    ::setenv("DISPLAY", session.display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    application = std::make_unique<QApplication>(argc, argv);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new FramedDisplay);
    return RUN_ALL_TESTS();
}
