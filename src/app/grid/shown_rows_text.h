// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QString>
#include <vector>

// The grid's rows as text to take elsewhere, in the order and with the texts shown: the
// header first, then the rows.

// Tab-separated lines, for the clipboard.
QString tabSeparatedRows(const QAbstractItemModel& shown, const std::vector<int>& rows);

// A CSV file (RFC 4180: comma-separated, fields quoted where needed, CRLF line ends) in UTF-8
// of every row shown. `secondsColumn`'s texts are durations: a last column, headed
// `secondsCaption`, gives each in seconds (empty where the text holds none).
QByteArray csvOfShownRows(const QAbstractItemModel& shown, int secondsColumn,
                          const QString& secondsCaption);
