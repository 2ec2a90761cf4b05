// SPDX-License-Identifier: MIT
#include "e2e_viewer_crowd.h"

#include <QTest>
#include <QWebSocket>

ViewerCrowd::ViewerCrowd(const QUrl& url, int count) : count_(count) {
    // The queued call below runs in this thread's event loop.
    thread_.start();
    home_ = new QObject;
    home_->moveToThread(&thread_);
    QMetaObject::invokeMethod(home_, [this, url] {
        for (int i = 0; i < count_; ++i) {
            auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, home_);
            // One flag per socket, freed with the socket, so live_ counts each socket once, at its
            // first message.
            auto* seen = new bool(false);
            QObject::connect(socket, &QObject::destroyed, [seen] { delete seen; });
            QObject::connect(socket, &QWebSocket::binaryMessageReceived,
                             [this, seen](const QByteArray& message) {
                                 // These run on the crowd's thread; the counters are atomic
                                 // because other threads read them.
                                 bytes_ += message.size();
                                 ++messages_;
                                 if (!*seen) ++live_;
                                 *seen = true;
                             });
            socket->open(url);
        }
    });
}

ViewerCrowd::~ViewerCrowd() {
    // The caller waits until home_ and its child sockets are deleted on their own thread, before
    // the loop is quit.
    QMetaObject::invokeMethod(
        home_, [this] { delete home_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

bool ViewerCrowd::waitUntilAllLive() {
    // qWaitFor keeps processing the caller's events while it polls, for up to 10000 ms.
    return QTest::qWaitFor([this] { return live_.load() >= count_; }, 10000);
}
