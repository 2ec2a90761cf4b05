// SPDX-License-Identifier: MIT
#include "app/agent_day_opener.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QKeyEvent>

#include "app/grid/msflexgrid1.h"
#include "board/agent_columns.h"

namespace {

// The grid's own row behind an index as a view shows it: through the sorting, and for a tile
// through the tiles' rows as well. The grid's row 0 is its header.
int gridRowOf(QModelIndex index) {
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
        index = proxy->mapToSource(index);
    return index.row() + 1;
}

bool isEnter(const QKeyEvent& key) {
    const bool enterKey = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return enterKey && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

AgentDayOpener::AgentDayOpener(CMsflexgrid1& grid, QAbstractItemView& tiles, OpenDay openDay)
    : QObject(&grid), grid_(grid), openDay_(std::move(openDay)) {
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(&grid), &tiles}) {
        view->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& shown) { open(shown); });
    }
}

bool AgentDayOpener::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent*>(event)))
        return false;
    const auto* view = qobject_cast<const QAbstractItemView*>(watched);
    return view != nullptr && open(view->currentIndex());
}

bool AgentDayOpener::open(const QModelIndex& shown) {
    if (!shown.isValid()) return false;
    const char* agentId = grid_.getCellText(gridRowOf(shown), kColumnId);
    if (agentId == nullptr || *agentId == '\0') return false;
    openDay_(agentId);
    return true;
}
