// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>

#include "board/count_filter.h"

class CMsflexgrid1;
class QShortcut;
class QLabel;
class QToolButton;

// The filter of a chosen count, shown above the grid's header as a chip while in force
// ("Only: Sales, Ready" and a "×" button that clears it); Escape clears it too. The rows
// consult the filter itself; `changed` is told each time it is set or cleared.
class CountFilterBar final : public QWidget {
  public:
    CountFilterBar(CMsflexgrid1& grid, QWidget& window);

    const CountFilter& filter() const { return filter_; }
    void choose(const CountFilter& filter);
    void clear();
    void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    // What the chip says, as it is shown and read out.
    QString text() const;
    // What the rows are filtered by, "Sales, on a call"; empty when nothing is chosen.
    QString filterInWords() const;
    QSize sizeHint() const override;

  private:
    void show(bool inForce);

    CMsflexgrid1& grid_;
    CountFilter filter_;
    QLabel* label_;
    QToolButton* clearButton_;
    QShortcut* escape_;
    std::function<void()> changed_;
};
