// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>
#include <QWidget>

// A veil over the grid's cells, and the strip of state counters below them, while the rows
// may be stale: the colours stay recognisable under a light wash and a diagonal hatch, so
// nobody takes them for live ones.
class GridDimmer final : public QWidget {
    Q_OBJECT

  public:
    explicit GridDimmer(QAbstractScrollArea& grid);

    void setDimmed(bool dimmed);
    bool isDimmed() const { return isVisible(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void coverRowsAndFooter();

    QAbstractScrollArea& grid_;
};
