// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <string>

// A private X display with a window manager that frames its windows: Xvfb on a display
// number the server picks itself (so parallel tests never share one) and openbox on it.
// Both are stopped by their process ids when the object goes.
class XSession {
  public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Why the session cannot be had on this machine (a program is missing), or empty.
    static std::string missingPrograms();

    // Starts both, the screen `screenSize` ("<width>x<height>") big, and waits until the
    // window manager runs (a second time, when the first fails); false, with both stopped,
    // if not.
    bool start(const std::string& screenSize = "1920x1080");
    const std::string& display() const { return display_; }
    // What went wrong when start() failed.
    const std::string& failure() const { return failure_; }

  private:
    bool startOnce(const std::string& screenSize);
    bool startServer(const std::string& screenSize);
    bool startWindowManager();
    bool windowManagerRuns() const;
    void stop();

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
    std::string failure_;
};

// The outer size of a top-level window as the X server has it: the size of the outermost
// window that holds it below the root, the window manager's frame when there is one.
struct OuterSize {
    int width = 0;
    int height = 0;
    bool framed = false;  // held by a window manager's frame, not straight by the root
    bool operator==(const OuterSize&) const = default;
};
OuterSize outerSizeOnServer(const std::string& display, unsigned long window);
