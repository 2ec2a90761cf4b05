// SPDX-License-Identifier: MIT
#include "app/web/viewer_socket.h"

#include <QTimer>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

ViewerSocket::ViewerSocket(QTcpSocket* socket, std::size_t maxIncomingBytes, QObject* parent)
    : QObject(parent), socket_(socket), maxIncomingBytes_(maxIncomingBytes) {
    // The socket becomes this object's child, so it is deleted with it.
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &ViewerSocket::readFrames);
    connect(socket_, &QTcpSocket::bytesWritten, this, &ViewerSocket::bytesWritten);
    connect(socket_, &QTcpSocket::disconnected, this, &ViewerSocket::disconnected);
    QMetaObject::invokeMethod(this, &ViewerSocket::begin, Qt::QueuedConnection);
}

void ViewerSocket::begin() {
    // A connection already gone is reported through this object's own signal, the one the owner
    // listens to, and nothing is read.
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        emit disconnected();
        return;
    }
    readFrames();
}

// Nothing follows a close.
void ViewerSocket::sendBinary(const char* data, std::size_t size) {
    if (!closing_) writeFrame(WebSocketOpcode::Binary, data, size);
}

void ViewerSocket::ping() {
    if (!closing_) writeFrame(WebSocketOpcode::Ping, nullptr, 0);
}

void ViewerSocket::close(std::uint16_t code, const char* reason) {
    if (closing_) return;
    closing_ = true;
    std::array<char, kMaxControlPayload> payload{};
    // The code goes big-endian into the first two bytes, so 1002 becomes 0x03, 0xEA; the reason is
    // cut to what the control payload has room for.
    payload[0] = static_cast<char>(code >> 8U);
    payload[1] = static_cast<char>(code & 0xFFU);
    const std::size_t reasonLength = std::min(std::strlen(reason), payload.size() - 2);
    std::memcpy(payload.data() + 2, reason, reasonLength);
    writeFrame(WebSocketOpcode::Close, payload.data(), 2 + reasonLength);
    // The timer belongs to the socket, so it cannot fire on a deleted socket; disconnectFromHost
    // waits for what is still unwritten, the close frame included.
    QTimer::singleShot(kCloseLingerMs, socket_,
                       [socket = socket_] { socket->disconnectFromHost(); });
}

void ViewerSocket::readFrames() {
    // Each pass appends what is buffered and erases what takeFrames is done with, so 10 bytes
    // holding one whole 6-byte frame leave 4 waiting.
    while (socket_->bytesAvailable() > 0) {
        inbox_ += socket_->readAll().toStdString();
        inbox_.erase(0, takeFrames());
    }
}

// The bytes of the inbox done with: its whole frames, or all of it once the viewer is closed.
std::size_t ViewerSocket::takeFrames() {
    std::size_t taken = 0;
    ViewerFrame frame;
    for (;;) {
        const std::string_view rest = std::string_view(inbox_).substr(taken);
        switch (readViewerFrame(rest, maxIncomingBytes_, frame)) {
            case FrameReading::Incomplete:
                return taken;
            case FrameReading::ProtocolError:
                close(kCloseProtocolError, "protocol error");
                return inbox_.size();
            case FrameReading::TooLarge:
                close(kCloseTooMuchData, "too much data");
                return inbox_.size();
            case FrameReading::Complete:
                taken += frame.frameLength;
                // A false take means the viewer is now closing, so the bytes after this frame are
                // dropped too.
                if (!take(frame)) return inbox_.size();
                break;
        }
    }
}

// A closing viewer's frames are dropped until its close comes, which ends the connection.
bool ViewerSocket::take(const ViewerFrame& frame) {
    if (closing_) {
        if (frame.opcode == WebSocketOpcode::Close) socket_->disconnectFromHost();
        // Returning true keeps reading a closing viewer's frames only to drop them; its close
        // stops the reading.
        return frame.opcode != WebSocketOpcode::Close;
    }
    switch (frame.opcode) {
        case WebSocketOpcode::Ping:
            // The pong carries the ping's payload back unchanged.
            writeFrame(WebSocketOpcode::Pong, frame.control.data(), frame.payloadLength);
            return true;
        case WebSocketOpcode::Pong:
            emit pong();
            return true;
        case WebSocketOpcode::Close:
            // Its code goes back as it came (a close without a whole code, without one); then
            // the connection ends.
            closing_ = true;
            // A close with code 1000 and reason "bye" comes back as the two code bytes alone; a
            // one-byte payload comes back empty.
            writeFrame(WebSocketOpcode::Close, frame.control.data(),
                       frame.payloadLength >= 2 ? 2 : 0);
            socket_->disconnectFromHost();
            return false;
        case WebSocketOpcode::Continuation:
        case WebSocketOpcode::Text:
        case WebSocketOpcode::Binary:
            break;
    }
    // A message goes unread, but its frames must follow the protocol and it must keep to the
    // bound, whatever pieces it comes in.
    const bool continuation = frame.opcode == WebSocketOpcode::Continuation;
    // A continuation is allowed only inside an unfinished message, and a new Text or Binary only
    // outside one: a non-final Text followed by another Text is a protocol error.
    if (continuation != inMessage_) {
        close(kCloseProtocolError, "protocol error");
        return false;
    }
    // The size adds up over a message's pieces: with a bound of 1024, pieces of 400, 400 and 400
    // reach 1200 on the third and close the viewer with too much data.
    messageBytes_ = (continuation ? messageBytes_ : 0) + frame.payloadLength;
    inMessage_ = !frame.final;
    if (messageBytes_ > maxIncomingBytes_) {
        close(kCloseTooMuchData, "too much data");
        return false;
    }
    return true;
}

void ViewerSocket::writeFrame(WebSocketOpcode opcode, const char* data, std::size_t size) {
    std::array<unsigned char, kMaxFrameHeadBytes> head{};
    const std::size_t headLength = writeFrameHead(opcode, size, head);
    // Head and payload go into the socket's write buffer one after the other, so they are sent in
    // that order.
    socket_->write(reinterpret_cast<const char*>(head.data()), static_cast<qint64>(headLength));
    if (size > 0) socket_->write(data, static_cast<qint64>(size));
}
