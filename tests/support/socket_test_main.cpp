// SPDX-License-Identifier: MIT
// The main of the tests that use sockets: Windows Sockets must be started before the first
// socket call, as the program itself does at Start.
#include <gtest/gtest.h>

#include "link/platform_socket.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (startSocketLibrary() != 0) return 1;
    return RUN_ALL_TESTS();
}
