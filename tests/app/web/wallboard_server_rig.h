// SPDX-License-Identifier: MIT
#pragma once

#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <string>

#include "app/web/wallboard_server.h"
#include "web/web_rig.h"

// How long the tests wait for what the server does over loopback: an upper bound only, for a
// machine busy with other builds and tests.
constexpr int kWebWaitMs = 10000;

// One HTTP answer as it came off the wire.
struct HttpAnswer {
    int status = 0;
    std::string head;  // status line and headers
    std::string body;
};

// A plain board behind the wallboard's grid, served on 127.0.0.1 and a port the system picks.
struct WallboardServerRig {
    WebRig web;
    std::unique_ptr<WallboardServer> server;

    explicit WallboardServerRig(const char* token = "", WallboardViewers::Timing timing = {}) {
        web.board.extensions.webHost.assign("127.0.0.1");
        web.board.extensions.webPort = 0;
        web.board.extensions.webToken.assign(token);
        web.feed.setLinkState("LIVE", false);
        server = std::make_unique<WallboardServer>(web.feed, web.board.extensions, timing);
        QString error;
        started = server->start(error);
    }

    bool started = false;
    quint16 port() const { return server->port(); }
    QUrl url(const char* pathAndQuery) const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
    }

    // Sends `request` as it is on a new connection and reads the answer to its end.
    HttpAnswer exchange(const std::string& request) const {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port());
        std::string received;
        if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; },
                             kWebWaitMs))
            return {};
        socket.write(request.data(), static_cast<qint64>(request.size()));
        // An answer cut short is parsed as it came, and fails the caller's checks.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                received += socket.readAll().toStdString();
                return complete(received) || socket.state() != QAbstractSocket::ConnectedState;
            },
            kWebWaitMs));
        received += socket.readAll().toStdString();
        return parse(received);
    }

    HttpAnswer get(const std::string& target, const std::string& headers = "") const {
        return exchange("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
    }

  private:
    static bool complete(const std::string& received) {
        const std::size_t end = received.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        const std::size_t length = received.find("Content-Length: ");
        if (length == std::string::npos || length > end) return true;
        return received.size() - (end + 4) >= std::stoul(received.substr(length + 16));
    }
    static HttpAnswer parse(const std::string& received) {
        HttpAnswer answer;
        const std::size_t end = received.find("\r\n\r\n");
        if (received.size() < 12 || end == std::string::npos) return answer;
        answer.status = std::stoi(received.substr(9, 3));
        answer.head = received.substr(0, end);
        answer.body = received.substr(end + 4);
        return answer;
    }
};
