// SPDX-License-Identifier: MIT
#include "app/web/web_listener.h"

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
    sockets_.append(socket);
    addPendingConnection(socket);
}

// The answer is written and the socket closed once it is sent; nothing of the request is read.
void WebListener::refuse(QTcpSocket* socket, const char* statusLine) {
    socket->write(statusLine);
    socket->write("\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

// The HTTP server reads a request only once it is complete, so until then it all waits in
// the socket. Once the socket is taken over by a WebSocket, this connection is cut by it.
void WebListener::guardRequestSize(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        if (socket->bytesAvailable() <= kMaxRequestBytes) return;
        socket->disconnect();
        socket->readAll();
        refuse(socket, "HTTP/1.1 431 Request Header Fields Too Large");
    });
}
