// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>
#include <QWidget>

// A veil over the grid's cells while its rows may be stale: the colours stay recognisable
// under a light wash and a diagonal hatch, so nobody takes them for live ones.
class GridDimmer final : public QWidget {
  public:
    explicit GridDimmer(QAbstractScrollArea& grid);

    void setDimmed(bool dimmed);
    bool isDimmed() const { return isVisible(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
