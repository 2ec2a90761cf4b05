// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One whole HTTP/1.1 answer: the status line, `headers`, the body's length and, for an answer
// after which the connection ends, "Connection: close".
QByteArray httpAnswer(int status, const HttpHeaders& headers = {}, const QByteArray& body = {},
                      bool closing = false);
