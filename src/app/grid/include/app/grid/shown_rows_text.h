// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QString>

class QAbstractItemView;

// The grid's rows as text to take elsewhere, in the order and with the texts shown: the
// header first, then the rows. A cell that holds the separator, a quote or a line break is
// quoted the RFC 4180 way, so every row stays one row; a cell that starts like a spreadsheet
// formula (= + - @, a tab or a carriage return) starts with an apostrophe, so that it is
// read as text and never run.

// Ctrl+C: the rows selected in `view`, as shown, as tab-separated lines to the clipboard;
// nothing when none is selected.
void copySelectedRows(const QAbstractItemView& view);

// A CSV file (RFC 4180: comma-separated, CRLF line ends) in UTF-8 with a byte-order mark, of
// every row shown. `secondsColumn`'s texts are durations: a last column, headed
// `secondsCaption`, gives each in seconds (empty where the text holds none).
QByteArray csvOfShownRows(const QAbstractItemModel& shown, int secondsColumn,
                          const QString& secondsCaption);
