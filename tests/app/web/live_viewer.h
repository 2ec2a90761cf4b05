// SPDX-License-Identifier: MIT
#pragma once

#include <QNetworkRequest>
#include <QWebSocket>
#include <string>
#include <vector>

// A browser's end of the live feed: counts and keeps the messages it is sent.
struct LiveViewer {
    QWebSocket socket;
    std::vector<std::string> messages;
    bool closed = false;

    explicit LiveViewer(const QUrl& url, const QByteArray& cookie = {}) {
        QObject::connect(
            &socket, &QWebSocket::binaryMessageReceived,
            [this](const QByteArray& bytes) { messages.push_back(bytes.toStdString()); });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
        QNetworkRequest request(url);
        if (!cookie.isEmpty()) request.setRawHeader("Cookie", cookie);
        socket.open(request);
    }
};
