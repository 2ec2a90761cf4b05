// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>

#include "board/count_filter.h"
#include "board/queue_figures.h"
#include "settings/board_settings.h"
#include "settings/colour_tables.h"

class ServerText;

// The queue figures as a table: the queue's name, then its counts and longest times, the
// counts in their modes' colours when -colors is on. Each cell sorts by its number (the
// longest times by their seconds).
class QueuePanelModel final : public QAbstractTableModel {
  public:
    enum Column {
        kQueue,
        kLoggedIn,
        kReady,
        kOnCall,
        kAfterCall,
        kNotReady,
        kLongestReady,
        kLongestAcd,
        kColumns
    };
    static constexpr int kSortRole = Qt::UserRole;

    QueuePanelModel(const QueueFigures& figures, const OptionTables& tables,
                    const BoardSettings& settings, const ServerText& serverText, QObject* parent);

    // The figures were counted afresh.
    void figuresChanged();
    // The filter a click on this cell chooses: its queue, and its column's state.
    CountFilter filterOf(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QVariant display(const QueueFigures::Queue& queue, int column) const;
    QVariant sortKey(const QueueFigures::Queue& queue, int column) const;
    QVariant colour(int column, bool foreground) const;

    const QueueFigures& figures_;
    const OptionTables& tables_;
    const BoardSettings& settings_;
    const ServerText& serverText_;
    int rows_ = 0;
};
