// SPDX-License-Identifier: MIT
#include "app/web/web_listener.h"

#include <QTimer>

int WebListener::openConnections() {
    sockets_.removeIf([](const QPointer<QTcpSocket>& socket) {
        return socket.isNull() || socket->state() == QAbstractSocket::UnconnectedState;
    });
    return static_cast<int>(sockets_.size());
}

void WebListener::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (full_() || openConnections() >= kMaxConnections) {
        refuse(socket, "HTTP/1.1 503 Service Unavailable");
        return;
    }
    guardRequestSize(socket);
    guardRequestTime(socket);
    sockets_.append(socket);
    addPendingConnection(socket);
}

// The answer goes at once; the connection is closed a moment later, with what the client
// sent meanwhile read and dropped: closing on unread bytes would reset the connection and
// the client could lose the answer.
void WebListener::refuse(QTcpSocket* socket, const char* statusLine) {
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(statusLine);
    socket->write("\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    QTimer::singleShot(kRefusalLingerMs, socket, [socket] {
        socket->readAll();
        socket->disconnectFromHost();
        if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
    });
}

// The HTTP server reads no more of the connection; its other handlers stay, to clean up
// after it.
void WebListener::closeWith(QTcpSocket* socket, const char* statusLine) {
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    socket->readAll();
    refuse(socket, statusLine);
}

// The HTTP server reads a request only once it is complete, so until then it all waits in
// the socket. A socket taken over as a WebSocket loses this connection with all others.
void WebListener::guardRequestSize(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            closeWith(socket, "HTTP/1.1 431 Request Header Fields Too Large");
    });
}

namespace {
constexpr const char* kRequestTimerName = "request time";
}

// Every answer the HTTP server writes starts the time again.
void WebListener::guardRequestTime(QTcpSocket* socket) {
    auto* timer = new QTimer(socket);
    timer->setObjectName(QLatin1String(kRequestTimerName));
    timer->setSingleShot(true);
    const auto restart =
        connect(socket, &QTcpSocket::bytesWritten, timer, [timer] { timer->start(); });
    connect(timer, &QTimer::timeout, socket, [socket, restart] {
        QObject::disconnect(restart);  // the refusal's own bytes start nothing
        closeWith(socket, "HTTP/1.1 408 Request Timeout");
    });
    timer->start(requestMs_);
}

void WebListener::release(QTcpSocket* socket) {
    delete socket->findChild<QTimer*>(QLatin1String(kRequestTimerName), Qt::FindDirectChildrenOnly);
}
