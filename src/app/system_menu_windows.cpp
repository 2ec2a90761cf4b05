// SPDX-License-Identifier: MIT
#include <windows.h>

#include <QGuiApplication>
#include <QLatin1String>
#include <QWidget>

#include "app/system_menu.h"

void appendAboutToSystemMenu(QWidget& window, const char* text) {
    // Only the windows platform's window ids are window handles; the offscreen platform's,
    // which the tests use on Windows too, are not.
    if (QGuiApplication::platformName() != QLatin1String("windows")) return;
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window.winId()), FALSE);
    if (menu == nullptr) return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, kSystemMenuAboutCommand, text);
}

bool choosesSystemMenuAbout(const QByteArray& eventType, const void* message) {
    if (eventType != "windows_generic_MSG") return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    // The system keeps the lowest four bits of a system command's id for itself.
    return msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == kSystemMenuAboutCommand;
}
