// SPDX-License-Identifier: MIT
#include "app/connection_controls.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <system_error>
#include <thread>

#include "app/grid/msflexgrid1.h"

void ConnectionControls::readBox(ConnectBox which, char* out, std::size_t capacity) const {
    grid_.serverText().toBytes(box(which).text(), out, capacity);
}

void ConnectionControls::writeBox(ConnectBox which, const char* text) {
    box(which).setText(grid_.serverText().toDisplay(text));
}

void ConnectionControls::setConnectControlsEnabled(bool enabled) {
    QWidget* const controls[] = {&controls_.start, &controls_.host, &controls_.port,
                                 &controls_.refresh};
    for (QWidget* control : controls) control->setEnabled(enabled);
}

void ConnectionControls::startRefreshTimer(int32_t milliseconds) {
    refreshTimer_.start(milliseconds);
}

void ConnectionControls::stopRefreshTimer() {
    refreshTimer_.stop();
}

// The work runs on a thread of its own while this thread goes on with everything but the
// user's input, as a modal box would. The worker only sets a flag and wakes the event loop,
// so nothing of Qt's passes between the threads. Every hand-over already queued is handled
// at least once through the loop, before the caller goes on.
void ConnectionControls::runWhileWaiting(const std::function<void()>& work) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    std::atomic<bool> done{false};
    std::thread worker;
    if (dispatcher != nullptr) {
        try {
            worker = std::thread([&work, &done, dispatcher] {
                work();
                done = true;
                dispatcher->wakeUp();
            });
        } catch (const std::system_error&) {  // no thread to spare
        }
    }
    if (!worker.joinable()) {  // no loop to keep running or no thread: wait the old way
        work();
        return;
    }
    // The window takes input as usual meanwhile: a second Start does nothing, and Exit gives
    // the attempt up at once.
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } while (!done);
    worker.join();
}

QLineEdit& ConnectionControls::box(ConnectBox which) const {
    switch (which) {
        case ConnectBox::Host:
            return controls_.host;
        case ConnectBox::Port:
            return controls_.port;
        case ConnectBox::Refresh:
            break;
    }
    return controls_.refresh;
}
