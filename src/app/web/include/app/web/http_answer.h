// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <string_view>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One whole HTTP/1.1 answer: the status line, `headers`, the body's length and, for an answer
// after which the connection ends, "Connection: close".
QByteArray httpAnswer(int status, const HttpHeaders& headers = {}, const QByteArray& body = {},
                      bool closing = false);

// The answer that takes a connection over as a WebSocket: "101", with the proof of the
// viewer's `key` that the protocol asks for.
QByteArray upgradeAnswer(std::string_view key);
