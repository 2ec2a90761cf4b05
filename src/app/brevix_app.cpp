// SPDX-License-Identifier: MIT
#include "app/brevix_app.h"

#include <QMessageBox>
#include <QTimer>
#include <clocale>

#include "app/brevix_dlg.h"
#include "link/socket_layer.h"
#include "settings/clock.h"

namespace {

constexpr const char* kSocketsFailed = "Windows sockets initialization failed.";

// What Qt is given as its command line: the program's name and nothing else. Qt keeps a
// reference to the count and the list for the life of the application, hence static; there
// is one application per process.
struct ToolkitCommandLine {
    int argc;
    char* argv[2];
};

ToolkitCommandLine& toolkitCommandLine(char* programName) {
    static ToolkitCommandLine line{1, {programName, nullptr}};
    return line;
}

}  // namespace

CBrevixApp::CBrevixApp(int argc, char** argv)
    : QApplication(toolkitCommandLine(argv[0]).argc, toolkitCommandLine(argv[0]).argv),
      argc_(argc),
      argv_(argv) {
    // Qt has set the C library's locale from the desktop. The layout file, the options file
    // and every number the program prints or reads use a decimal point whatever the desktop's
    // language, so that the files stay the same byte for byte everywhere.
    std::setlocale(LC_NUMERIC, "C");
    setApplicationName(QStringLiteral("Brevix"));
    setApplicationVersion(QStringLiteral(BREVIX_VERSION));
    // The installed desktop entry's name, so that a desktop matches the window to its entry
    // and shows the entry's icon and name for it.
    setDesktopFileName(QStringLiteral(BREVIX_APP_ID));
}

int CBrevixApp::InitInstance() {
    if (!so_startup()) {
        QMessageBox box(QMessageBox::Warning, applicationName(),
                        QString::fromLatin1(kSocketsFailed), QMessageBox::Ok);
        box.exec();
        return 1;
    }
    const SystemClock clock;
    CBrevixDlg window(argc_, argv_, clock);
    // The demo presses Start for the user as soon as the window runs.
    if (qEnvironmentVariableIsSet("BREVIX_PRESS_START")) {
        QTimer::singleShot(0, &window, [&window] { window.core().start(); });
    }
    window.exec();
    return 0;
}
