// SPDX-License-Identifier: MIT
#include "app/web/http_answer.h"

#include <QCryptographicHash>

namespace {

// Reason phrases for the statuses this server sends; 503 and any status not listed share "Service
// Unavailable".
const char* reasonFor(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 303:
            return "See Other";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
        default:
            return "Service Unavailable";
    }
}

}  // namespace

QByteArray httpAnswer(int status, const HttpHeaders& headers, const QByteArray& body,
                      bool closing) {
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonFor(status) + "\r\n";
    for (const auto& [name, value] : headers) answer += name + ": " + value + "\r\n";
    // Written even for an empty body: httpAnswer(404) ends with "Content-Length: 0" and the blank
    // line, so a connection that stays open knows where the answer ends.
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (closing) answer += "Connection: close\r\n";
    answer += "\r\n";
    return answer + body;
}

QByteArray upgradeAnswer(std::string_view key) {
    // The protocol's own suffix for the proof.
    constexpr char kKeySuffix[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    // The accept value is the base64 of the SHA-1 of the viewer's key followed by the suffix, both
    // taken as bytes exactly as they came.
    QCryptographicHash proof(QCryptographicHash::Sha1);
    proof.addData(QByteArrayView(key.data(), static_cast<qsizetype>(key.size())));
    proof.addData(QByteArrayView(kKeySuffix));
    // No Content-Length here: after the blank line the connection carries WebSocket frames.
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           proof.result().toBase64() + "\r\n\r\n";
}
