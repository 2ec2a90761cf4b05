// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

// The wallboard's listening socket. It counts the connections it hands to the HTTP server
// and refuses more than it may take with "503 Service Unavailable" before anything is read:
// when the viewers are full (`full`), or when too many connections are open at all. It also
// closes a connection whose request grows past kMaxRequestBytes without ending, with "431",
// and one that has brought no whole request within its request time, from its start or from
// its last answer, with "408": a client that trickles a request in, or keeps an idle
// connection, would otherwise hold one of the few connections for ever.
class WebListener final : public QTcpServer {
    Q_OBJECT

  public:
    static constexpr int kMaxConnections = 96;
    static constexpr qint64 kMaxRequestBytes = 8192;
    static constexpr int kRefusalLingerMs = 500;

    WebListener(std::function<bool()> full, int requestMs, QObject* parent = nullptr)
        : QTcpServer(parent), full_(std::move(full)), requestMs_(requestMs) {}

    int openConnections();
    // A connection taken over as a WebSocket: no longer held to the request time.
    static void release(QTcpSocket* socket);

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    static void refuse(QTcpSocket* socket, const char* statusLine);
    static void closeWith(QTcpSocket* socket, const char* statusLine);
    void guardRequestSize(QTcpSocket* socket);
    void guardRequestTime(QTcpSocket* socket);

    std::function<bool()> full_;
    int requestMs_;
    QList<QPointer<QTcpSocket>> sockets_;  // those handed over; a closed one becomes null
};
