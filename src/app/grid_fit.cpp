// SPDX-License-Identifier: MIT
#include "app/grid_fit.h"

#include <QAction>
#include <QWidget>
#include <algorithm>

#include "app/grid/msflexgrid1.h"

GridFit::GridFit(QWidget& window, CMsflexgrid1& grid, QSize templateSize, int sideMargin,
                 int bottomMargin)
    : QObject(&window),
      window_(window),
      grid_(grid),
      templateSize_(templateSize),
      sideMargin_(sideMargin),
      bottomMargin_(bottomMargin),
      action_(new QAction(QStringLiteral("Fit grid to window"), &window)) {
    action_->setCheckable(true);
    connect(action_, &QAction::toggled, this, &GridFit::setFitted);
    // When the grid's layout hold ends, checkHeldAction brings the check mark in line with
    // fitted_.
    connect(&grid, &CMsflexgrid1::layoutHoldEnding, this, &GridFit::checkHeldAction);
}

// Checking the menu's item costs Qt far more than the fit itself: a layout file's lines leave
// it to the end of the file.
void GridFit::setFitted(bool fitted) {
    // The check mark's toggled signal calls back in here; with fitted_ already set, that call
    // returns at once.
    if (fitted == fitted_) return;
    fitted_ = fitted;
    if (!grid_.holdsLayoutWork()) action_->setChecked(fitted);
    emit fittedChanged(fitted);
    if (fitted) {
        // The size before fitting is kept and restored when the fit is left.
        sizeBeforeFitting_ = grid_.size();
        // While fitted, the window cannot shrink below the template's size.
        window_.setMinimumSize(templateSize_);
        grid_.setFitted(true);
        placeGrid();
    } else {
        window_.setMinimumSize(0, 0);
        grid_.setFitted(false);
        grid_.resize(sizeBeforeFitting_);
    }
}

void GridFit::checkHeldAction() {
    action_->setChecked(fitted_);
}

void GridFit::windowResized() {
    if (fitted_) placeGrid();
}

void GridFit::placeGrid() {
    const QPoint topLeft = grid_.pos();
    const int width = window_.width() - topLeft.x() - sideMargin_;
    const int height = window_.height() - topLeft.y() - bottomMargin_;
    // Clamped to 1 pixel; a window 300 wide with the grid at x 20 and a side margin of 10 gives a
    // width of 270.
    grid_.resize(std::max(width, 1), std::max(height, 1));
}
