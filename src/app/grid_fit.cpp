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
}

void GridFit::setFitted(bool fitted) {
    if (fitted == fitted_) return;
    fitted_ = fitted;
    action_->setChecked(fitted);
    if (fitted) {
        sizeBeforeFitting_ = grid_.size();
        window_.setMinimumSize(templateSize_);
        grid_.setFitted(true);
        placeGrid();
    } else {
        window_.setMinimumSize(0, 0);
        grid_.setFitted(false);
        grid_.resize(sizeBeforeFitting_);
    }
}

void GridFit::windowResized() {
    if (fitted_) placeGrid();
}

void GridFit::placeGrid() {
    const QPoint topLeft = grid_.pos();
    const int width = window_.width() - topLeft.x() - sideMargin_;
    const int height = window_.height() - topLeft.y() - bottomMargin_;
    grid_.resize(std::max(width, 1), std::max(height, 1));
}
