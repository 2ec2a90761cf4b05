// SPDX-License-Identifier: MIT
#include "app/tiles/tile_rows.h"

#include <QBrush>

#include "board/agent_columns.h"
#include "board/duration_text.h"

namespace {

// A role with no value, or one that is not a colour, gives an invalid QColor.
QColor colourOf(const QModelIndex& index, int role) {
    const QVariant value = index.data(role);
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

}  // namespace

// Names and ids are trimmed of their cell padding. A blank name falls back to the agent's id.
Tile TileRows::tileAt(int row) const {
    Tile tile = colouredDurationAt(row);
    const QModelIndex name = index(row, kColumnName);
    tile.name = name.data().toString().trimmed();
    if (tile.name.isEmpty()) tile.name = index(row, kColumnId).data().toString().trimmed();
    tile.mode = index(row, kColumnMode).data().toString().trimmed();
    return tile;
}

// The mode's colours are read here as well, because TileFaces compares them to tell whether the
// face stayed.
Tile TileRows::colouredDurationAt(int row) const {
    Tile tile;
    const QModelIndex mode = index(row, kColumnMode);
    tile.fore = colourOf(mode, Qt::ForegroundRole);
    tile.back = colourOf(mode, Qt::BackgroundRole);
    const QModelIndex duration = index(row, kColumnDuration);
    QString text = duration.data().toString();
    // The marker's one character is removed before the padding is trimmed, so a duration with the
    // marker and padding still yields the bare duration.
    tile.inAlarm = text.startsWith(QLatin1Char(kAlarmMarker));
    if (tile.inAlarm) text.remove(0, 1);
    tile.duration = text.trimmed();
    // Only a duration that counts a hold has a font of its own, in italics.
    tile.held = duration.data(Qt::FontRole).isValid();
    tile.durationFore = colourOf(duration, Qt::ForegroundRole);
    tile.durationBack = colourOf(duration, Qt::BackgroundRole);
    return tile;
}

// Empty parts are dropped, so a tile with no mode reads "Ann Lee, 0:04:12" with no empty gap.
QString TileRows::spokenText(const Tile& tile) {
    QStringList parts{tile.name, tile.mode, tile.duration};
    if (tile.held) parts << QStringLiteral("on hold");
    if (tile.inAlarm) parts << QStringLiteral("in alarm");
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QVariant TileRows::data(const QModelIndex& index, int role) const {
    // A tile cuts a long name short: its tooltip reads it whole.
    const bool spoken = role == Qt::AccessibleTextRole || role == Qt::ToolTipRole;
    // Only column 0 speaks for the tile; other columns and roles pass through to the grid's model.
    if (spoken && index.isValid() && index.column() == 0) return spokenText(tileAt(index.row()));
    return QIdentityProxyModel::data(index, role);
}
