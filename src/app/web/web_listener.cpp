// SPDX-License-Identifier: MIT
#include "app/web/web_listener.h"

#include <QTimer>

#include "app/web/http_answer.h"
#include "web/http_request_head.h"

namespace {

constexpr const char* kRequestTimerName = "request time";
constexpr const char* kSlotProperty = "brevixSlot";

std::uint64_t slotOf(const QTcpSocket* socket) {
    return socket->property(kSlotProperty).toULongLong();
}

}  // namespace

void WebListener::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // What waits unread is one request at most: the rest stays with the system, which stops
    // the sender.
    socket->setReadBufferSize(static_cast<qint64>(kMaxHttpRequestBytes));
    const std::uint64_t id = ++lastId_;
    const ConnectionSlots::Opening opening =
        slots_.open(id, socket->peerAddress().toString().toStdString(), clock_.elapsed());
    for (const std::uint64_t idle : opening.evicted) {
        if (idle == 0) continue;
        QTcpSocket* evicted = open_.at(idle);
        closeWith(evicted, httpAnswer(408, {}, {}, true));
    }
    if (!opening.taken) {
        closeWith(socket, httpAnswer(503, {}, {}, true));
        return;
    }
    socket->setProperty(kSlotProperty, QVariant::fromValue(id));
    open_.emplace(id, socket);
    connect(socket, &QTcpSocket::disconnected, this, [this, id] { forget(id); });
    connect(socket, &QObject::destroyed, this, [this, id] { forget(id); });
    guardRequestTime(socket);
    emit connectionOpened(socket);
}

bool WebListener::prove(QTcpSocket* socket) {
    return slots_.prove(slotOf(socket));
}

void WebListener::forget(std::uint64_t id) {
    slots_.close(id);
    open_.erase(id);
}

// The answer goes at once; the connection is closed a moment later, with what the client
// sent meanwhile read and dropped: closing on unread bytes would reset the connection and
// the client could lose the answer. The server reads no more of it.
void WebListener::closeWith(QTcpSocket* socket, const QByteArray& answer) {
    forget(slotOf(socket));
    socket->disconnect();
    delete socket->findChild<QTimer*>(QLatin1String(kRequestTimerName), Qt::FindDirectChildrenOnly);
    if (lingering_ >= kMaxLingering) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++lingering_;
    connect(socket, &QObject::destroyed, this, [this] { --lingering_; });
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->readAll();
    socket->write(answer);
    QTimer::singleShot(kRefusalLingerMs, socket, [socket] {
        socket->readAll();
        socket->disconnectFromHost();
        if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
    });
}

// Every answer the server writes starts the time again.
void WebListener::guardRequestTime(QTcpSocket* socket) {
    auto* timer = new QTimer(socket);
    timer->setObjectName(QLatin1String(kRequestTimerName));
    timer->setSingleShot(true);
    connect(socket, &QTcpSocket::bytesWritten, timer, [timer] { timer->start(); });
    connect(timer, &QTimer::timeout, this,
            [this, socket] { closeWith(socket, httpAnswer(408, {}, {}, true)); });
    timer->start(requestMs_);
}

void WebListener::release(QTcpSocket* socket) {
    delete socket->findChild<QTimer*>(QLatin1String(kRequestTimerName), Qt::FindDirectChildrenOnly);
}
