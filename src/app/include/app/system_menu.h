// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

class QWidget;

// The About entry in the window system's own menu of a window: the system menu that Windows
// opens from the title bar's icon or with Alt+Space. Other window systems have no such menu
// for a program to add to; there both functions do nothing and the entry lives in the
// window's context menu only. (The Windows side is system_menu_windows.cpp, the other
// system_menu_none.cpp; CMake builds one of them.)

// The command id of the About entry.
inline constexpr unsigned kSystemMenuAboutCommand = 16;

// Appends a separator and then the entry `text` with the About command id to the system menu
// of `window`, if the window has one.
void appendAboutToSystemMenu(QWidget& window, const char* text);

// Whether the native event `message`, of the kind `eventType`, chooses the About entry.
bool choosesSystemMenuAbout(const QByteArray& eventType, const void* message);
