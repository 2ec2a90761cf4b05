// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QIdentityProxyModel>
#include <QString>

// One agent's tile as read from the row the grid shows.
struct Tile {
    QString name;  // the agent's name, or its id where the name is empty
    QString mode;
    QString duration;  // without its padding or the alarm marker
    bool inAlarm = false;
    bool held = false;  // the duration counts the time on hold ("Show held time")
    QColor fore;        // the mode's colours
    QColor back;
    QColor durationFore;  // the duration's own colours (time thresholds)
    QColor durationBack;
};

// The grid's shown rows, in their order, as tiles: column 0 of each row stands for its tile,
// and screen readers read it as one text ("Ann Lee, ACD, 0:04:12, in alarm"). Everything else
// passes through unchanged, so the rows copy as the grid's do.
class TileRows final : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    Tile tileAt(int row) const;
    // The same without the name and the mode's title: what a refresh changes.
    Tile colouredDurationAt(int row) const;
    static QString spokenText(const Tile& tile);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
