// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "history/day_totals.h"

class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTimer;
class ServerText;

// "Day totals": one row per agent with the day's figures from the history record, sortable
// by any column (by the figure, not its text), refreshed while it is open, and exported
// with the grid's CSV rules.
class DayTotalsWindow final : public QDialog {
  public:
    using Figures = std::function<std::vector<AgentDayFigures>()>;
    // Enter or a double-click on a row: that agent's day (its id as the server's bytes).
    using OpenAgent = std::function<void(const QByteArray& agentId)>;
    // Each cell's figure as it sorts: a time in milliseconds (-1 where there is none), a
    // count, or the text.
    static constexpr int kFigureRole = Qt::UserRole + 1;

    DayTotalsWindow(QWidget& parent, Figures figures, const ServerText& serverText,
                    OpenAgent openAgent);

    // Fills the table from the record as it stands now, keeping the order chosen.
    void refill();
    // The rows as shown, as CSV with a last column of the time logged in, in seconds.
    QByteArray csv() const;
    const QTableView& table() const { return *table_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void openAgentAt(const QModelIndex& index);
    void exportCsv();

    Figures figures_;
    OpenAgent openAgent_;
    const ServerText& serverText_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    QTimer* refresh_;
};
