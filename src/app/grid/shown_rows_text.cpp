// SPDX-License-Identifier: MIT
#include "app/grid/shown_rows_text.h"

#include <QStringList>
#include <cstdint>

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

QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char(',')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields) quoted << csvField(field);
    return quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

QString secondsOf(const QString& duration) {
    int64_t seconds = 0;
    const QByteArray text = duration.toLatin1();
    if (!readDuration(text.constData(), seconds) || seconds == kDurationTooLong) return {};
    return QString::number(seconds);
}

}  // namespace

QString tabSeparatedRows(const QAbstractItemModel& shown, const std::vector<int>& rows) {
    QString text = headerFields(shown).join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int row : rows) text += rowFields(shown, row).join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

QByteArray csvOfShownRows(const QAbstractItemModel& shown, int secondsColumn,
                          const QString& secondsCaption) {
    QString text = csvLine(headerFields(shown) << secondsCaption);
    for (int row = 0; row < shown.rowCount(); ++row) {
        QStringList fields = rowFields(shown, row);
        fields << secondsOf(fields.value(secondsColumn));
        text += csvLine(fields);
    }
    return text.toUtf8();
}
