// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <unordered_map>

#include "web/connection_slots.h"

// The wallboard's listening socket and the slots of its connections (see ConnectionSlots).
// A connection that finds no room is refused with "503" before anything is read; an idle one
// that gives way to a newer one is closed with "408".
// Each connection holds at most kMaxHttpRequestBytes unread, and one that has brought no
// whole request within its request time, from its start or from its last answer, is closed
// with "408": a client that trickles a request in, or keeps an idle connection, would
// otherwise hold a slot for ever.
class WebListener final : public QTcpServer {
    Q_OBJECT

  public:
    static constexpr int kRefusalLingerMs = 500;
    // Refused connections still being answered; past these, one more is closed unanswered,
    // so that connections opened faster than they are refused cannot use up the descriptors.
    static constexpr int kMaxLingering = 64;

    explicit WebListener(int requestMs, QObject* parent = nullptr)
        : QTcpServer(parent), requestMs_(requestMs) {
        clock_.start();
    }

    // The connection brought an admitted request; false when the proven slots are all taken.
    bool prove(QTcpSocket* socket);
    // Writes `answer` and closes the connection a moment later.
    void closeWith(QTcpSocket* socket, const QByteArray& answer);
    // A connection taken over as a WebSocket: no longer held to the request time.
    static void release(QTcpSocket* socket);

  signals:
    // A connection that has a slot, to be read by the server.
    void connectionOpened(QTcpSocket* socket);

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    void guardRequestTime(QTcpSocket* socket);
    void forget(std::uint64_t id);

    int requestMs_;
    QElapsedTimer clock_;
    ConnectionSlots slots_;
    std::unordered_map<std::uint64_t, QTcpSocket*> open_;
    std::uint64_t lastId_ = 0;
    int lingering_ = 0;
};
