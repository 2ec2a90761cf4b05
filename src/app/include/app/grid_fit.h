// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class CMsflexgrid1;
class QAction;
class QWidget;

// "Fit grid to window" (the -fit switch, the context menu's check item, the layout's
// fitgrid line): the grid fills the window below the status line and follows every resize
// and maximise, with its columns sharing the width. The controls above it keep their
// places, the window cannot be made smaller than its template, and the grid's own size
// steps do nothing. Turned off, the grid gets back the size it had before.
class GridFit final : public QObject {
    Q_OBJECT

  public:
    // The grid keeps its top-left corner; `sideMargin` and `bottomMargin` are its distance from
    // the window's right and bottom edges, in pixels.
    GridFit(QWidget& window, CMsflexgrid1& grid, QSize templateSize, int sideMargin,
            int bottomMargin);

    QAction* action() const { return action_; }
    bool isFitted() const { return fitted_; }
    void setFitted(bool fitted);
    // The window's resize event: a fitted grid follows it.
    void windowResized();

  signals:
    // Fitted or not any more, from the menu, the command line or a layout file's line.
    void fittedChanged(bool fitted);

  private:
    void placeGrid();
    // The menu's item follows the fit, once at the end of a layout file.
    void checkHeldAction();

    QWidget& window_;
    CMsflexgrid1& grid_;
    QSize templateSize_;
    int sideMargin_;
    int bottomMargin_;
    QAction* action_;
    bool fitted_ = false;
    QSize sizeBeforeFitting_;
};
