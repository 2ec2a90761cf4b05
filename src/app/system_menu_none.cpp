// SPDX-License-Identifier: MIT
// Window systems without a system menu: nothing to add, no command from it.
#include "app/system_menu.h"

void appendAboutToSystemMenu(QWidget&, const char*) {}

bool choosesSystemMenuAbout(const QByteArray&, const void*) {
    return false;
}
