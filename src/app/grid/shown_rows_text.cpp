// SPDX-License-Identifier: MIT
#include "app/grid/shown_rows_text.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/duration_text.h"

namespace {

QStringList headerFields(const QAbstractItemModel& shown) {
    QStringList fields;
    for (int column = 0; column < shown.columnCount(); ++column)
        fields << shown.headerData(column, Qt::Horizontal).toString();
    return fields;
}

QStringList rowFields(const QAbstractItemModel& shown, int row) {
    QStringList fields;
    for (int column = 0; column < shown.columnCount(); ++column)
        fields << shown.index(row, column).data().toString();
    return fields;
}

// A cell that starts like a formula (=, +, - or @, their full-width forms, or a tab or a
// carriage return) would be run by a spreadsheet: "=HYPERLINK(...)" as an agent name. Such a
// cell gets a leading apostrophe, which spreadsheets read as "this is text".
bool startsLikeFormula(const QString& text) {
    if (text.isEmpty()) return false;
    switch (text.front().unicode()) {
        case u'=':
        case u'+':
        case u'-':
        case u'@':
        case u'\t':
        case u'\r':
        case u'\uFF1D':  // full-width = + - @, which some spreadsheets read as the plain ones
        case u'\uFF0B':
        case u'\uFF0D':
        case u'\uFF20':
            return true;
        default:
            return false;
    }
}

// One cell as RFC 4180 writes it with this separator: quoted, with its quotes doubled, when
// it holds the separator, a quote or a line break, so that no server text can split a row.
QString quotedField(const QString& cell, QChar separator) {
    const QString text = startsLikeFormula(cell) ? QLatin1Char('\'') + cell : cell;
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString joinedLine(const QStringList& fields, QChar separator, QLatin1String lineEnd) {
    QStringList quoted;
    for (const QString& field : fields) quoted << quotedField(field, separator);
    return quoted.join(separator) + lineEnd;
}

QString csvLine(const QStringList& fields) {
    return joinedLine(fields, QLatin1Char(','), QLatin1String("\r\n"));
}

QString tsvLine(const QStringList& fields) {
    return joinedLine(fields, QLatin1Char('\t'), QLatin1String("\n"));
}

QString secondsOf(const QString& duration) {
    int64_t seconds = 0;
    const QByteArray text = duration.toLatin1();
    if (!readDuration(text.constData(), seconds) || seconds == kDurationTooLong) return {};
    return QString::number(seconds);
}

QString tabSeparatedRows(const QAbstractItemModel& shown, const std::vector<int>& rows) {
    QString text = tsvLine(headerFields(shown));
    for (int row : rows) text += tsvLine(rowFields(shown, row));
    return text;
}

}  // namespace

void copySelectedRows(const QAbstractItemView& view) {
    std::vector<int> rows;
    for (const QModelIndex& row : view.selectionModel()->selectedRows()) rows.push_back(row.row());
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    QGuiApplication::clipboard()->setText(tabSeparatedRows(*view.model(), rows));
}

QByteArray csvOfShownRows(const QAbstractItemModel& shown, int secondsColumn,
                          const QString& secondsCaption) {
    // The byte-order mark tells spreadsheets that the file is UTF-8, not the desktop's code page.
    QString text = QChar(0xFEFF) + csvLine(headerFields(shown) << secondsCaption);
    for (int row = 0; row < shown.rowCount(); ++row) {
        QStringList fields = rowFields(shown, row);
        fields << secondsOf(fields.value(secondsColumn));
        text += csvLine(fields);
    }
    return text.toUtf8();
}
