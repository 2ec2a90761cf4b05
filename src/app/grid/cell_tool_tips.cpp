// SPDX-License-Identifier: MIT
#include "app/grid/cell_tool_tips.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

#include "app/grid/column_widths.h"

QString CellToolTips::textAt(const QPoint& at) const {
    const QString held = view_.indexAt(at).data(Qt::ToolTipRole).toString();
    // A tooltip held by the model wins. Without one, the full text is shown only when the cell
    // cuts it short.
    return held.isEmpty() ? cutShortTextAt(at) : held;
}

QString CellToolTips::cutShortTextAt(const QPoint& at) const {
    const QModelIndex cell = view_.indexAt(at);
    if (!cell.isValid()) return {};
    const QString text = cell.data(Qt::DisplayRole).toString();
    // For example, if the text needs 80 pixels and the margins add 6, then 86 exceeds a cell 84
    // pixels wide and the text becomes the tip.
    const int needed =
        QFontMetrics(view_.font()).horizontalAdvance(text) + ColumnWidths::cellTextMargins(view_);
    return needed > view_.visualRect(cell).width() ? text : QString();
}

void CellToolTips::show(const QHelpEvent& event) const {
    const QString text = textAt(event.pos());
    // Empty text hides any tip already showing. The cell's rectangle keeps the tip only while the
    // pointer stays over that cell.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), text, view_.viewport(),
                           view_.visualRect(view_.indexAt(event.pos())));
}
