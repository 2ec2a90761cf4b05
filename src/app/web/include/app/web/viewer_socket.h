// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTcpSocket>
#include <cstddef>
#include <cstdint>
#include <string>

#include "web/websocket_frame.h"

// One viewer's WebSocket, on the connection whose upgrade the server has answered. It sends
// the feed's messages as binary frames and pings; of what the viewer sends, it answers pings
// and the close, and closes a viewer that breaks the protocol (1002) or sends a message longer
// than its bound (1009). The viewer's bytes are read a socket's read buffer at a time, so what
// it sends costs the board no more than that and one frame.
class ViewerSocket final : public QObject {
    Q_OBJECT

  public:
    // How long a close waits for the viewer's own close before the connection ends: a close on
    // unread bytes would reset the connection, and the viewer could lose the reason.
    static constexpr int kCloseLingerMs = 500;

    // Takes `socket` over. What came after the upgrade's request is read once the event loop
    // is back, when the owner has connected the signals: a close that came with the request
    // is then answered and seen, and so is a connection already gone.
    ViewerSocket(QTcpSocket* socket, std::size_t maxIncomingBytes, QObject* parent = nullptr);

    void sendBinary(const char* data, std::size_t size);
    void ping();
    // Sends a close frame with `code` and `reason`, and ends the connection.
    void close(std::uint16_t code, const char* reason);
    // Ends the connection at once, with nothing more sent.
    void abort() { socket_->abort(); }
    qint64 bytesToWrite() const { return socket_->bytesToWrite(); }

  signals:
    void pong();
    void bytesWritten();
    void disconnected();

  private:
    void begin();
    void readFrames();
    std::size_t takeFrames();
    // false once the viewer is being closed.
    bool take(const ViewerFrame& frame);
    void writeFrame(WebSocketOpcode opcode, const char* data, std::size_t size);

    QTcpSocket* socket_;
    std::size_t maxIncomingBytes_;
    std::string inbox_;
    std::size_t messageBytes_ = 0;
    bool inMessage_ = false;
    bool closing_ = false;
};
