// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

// Paints a cell in its own colours whether it is selected or current or not: the state
// colours are what supervisors read, so a selected row is shown by a light overlay and a
// frame, and the current cell by a frame, instead of the desktop's selection colours. A time
// in alarm is framed.
class CellDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
