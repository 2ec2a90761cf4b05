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
// closes a connection whose request grows past kMaxRequestBytes without ending, with "431".
class WebListener final : public QTcpServer {
    Q_OBJECT

  public:
    static constexpr int kMaxConnections = 96;
    static constexpr qint64 kMaxRequestBytes = 8192;
    static constexpr int kRefusalLingerMs = 500;

    explicit WebListener(std::function<bool()> full, QObject* parent = nullptr)
        : QTcpServer(parent), full_(std::move(full)) {}

    int openConnections();

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    static void refuse(QTcpSocket* socket, const char* statusLine);
    void guardRequestSize(QTcpSocket* socket);

    std::function<bool()> full_;
    QList<QPointer<QTcpSocket>> sockets_;  // those handed over; a closed one becomes null
};
