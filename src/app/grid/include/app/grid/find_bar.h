// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QAbstractItemView;

// The find box over the grid (Ctrl+F): typing selects and scrolls to the first row shown
// whose text in one of the searched columns contains what was typed, capitals or not.
// Enter or F3 go to the next match, Shift+F3 to the one before; Escape closes the box and
// gives the focus to the grid, on the row found. The box counts the matches, and a screen
// reader is told the count ("matches", a status) as it changes. The box stands in its
// parent; the view it searches may be another that lies over the parent's rows (the tiles).
class FindBar final : public QFrame {
  public:
    FindBar(QAbstractItemView& view, std::vector<int> columns);

    void setView(QAbstractItemView& view) { view_ = &view; }
    void setColumns(std::vector<int> columns) { columns_ = std::move(columns); }
    void open();
    void findNext();
    void findPrevious();
    void close();

    QLineEdit* edit() const { return edit_; }
    QString countText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::vector<int> matchingRows() const;
    void goTo(int step);
    void placeOverView();
    void showCount(const QString& count);

    QAbstractItemView* view_;
    std::vector<int> columns_;
    QLineEdit* edit_;
    QLabel* count_;
};
