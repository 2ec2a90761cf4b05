// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

// The application object. The command line is wholly the program's: Qt is handed the
// program's name alone, so none of its own switches (-style, -platform, -reverse, ...) can
// take an argument away or act on the window. Qt is chosen and set up through its environment
// variables only (QT_QPA_PLATFORM and the like).
class CBrevixApp final : public QApplication {
    Q_OBJECT

  public:
    // argv must outlive the object.
    CBrevixApp(int argc, char** argv);

    // Checks that the socket library starts, then runs the main window, which reads every
    // argument after the program's name, until it ends. Returns the process's exit code.
    int InitInstance();

  private:
    int argc_;
    const char* const* argv_;
};
