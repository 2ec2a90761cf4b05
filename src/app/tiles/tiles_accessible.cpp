// SPDX-License-Identifier: MIT
#include "app/tiles/tiles_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <vector>

#include "app/accessibility/accessible_siblings.h"
#include "app/tiles/tiles_view.h"

namespace {

// One tile, known by its place in the order shown; its text is read when asked for, so it
// is the tile's text now whatever moved.
class TileAccessible final : public QAccessibleInterface {
  public:
    TileAccessible(TilesView& view, int row) : view_(view), row_(row) {}

    // An item outlives the row it stands for: once rows go, a place past the count is invalid and
    // answers no text or live state.
    bool isValid() const override { return row_ < view_.model()->rowCount(); }
    // No QObject of its own, so its window and parent come from the view's interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent()->window(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&view_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    // Only the name is answered, read from column 0's accessible text, which TileRows builds from
    // the tile at this moment.
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !isValid()) return {};
        return index().data(Qt::AccessibleTextRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    // visualRect is in viewport coordinates; readers are given screen coordinates.
    QRect rect() const override {
        const QRect shown = view_.visualRect(index());
        return QRect(view_.viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    // The selectable and focusable flags hold even for an invalid item. A tile scrolled out of the
    // viewport is marked invisible and offscreen.
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = true;
        if (!isValid()) return state;
        state.selected = view_.selectionModel()->isSelected(index());
        state.focused = view_.hasFocus() && view_.currentIndex().row() == row_;
        state.invisible = !view_.viewport()->rect().intersects(view_.visualRect(index()));
        state.offscreen = state.invisible;
        return state;
    }

  private:
    QModelIndex index() const { return view_.model()->index(row_, 0); }

    TilesView& view_;
    int row_;
};

// The list: its items are made once per place and kept for the reader's cache.
class TilesListAccessible final : public QAccessibleWidget {
  public:
    explicit TilesListAccessible(TilesView* view) : QAccessibleWidget(view, QAccessible::List) {}
    // The items were registered with QAccessible, which holds them by id, so they are unregistered
    // here.
    ~TilesListAccessible() override {
        for (QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
    }

    QAccessibleInterface* parent() const override {
        if (QWidget* host = accessibleParentOf(*widget()))
            return QAccessible::queryAccessibleInterface(host);
        return QAccessibleWidget::parent();
    }
    int childCount() const override { return view().model()->rowCount(); }
    // Items are made for every place up to the one asked for and kept by id. For example, asking
    // for child 5 first makes items 0 to 5, and each later call returns the same interface for the
    // same place.
    QAccessibleInterface* child(int row) const override {
        if (row < 0 || row >= childCount()) return nullptr;
        while (static_cast<int>(items_.size()) <= row) {
            auto* item = new TileAccessible(view(), static_cast<int>(items_.size()));
            items_.push_back(QAccessible::registerAccessibleInterface(item));
        }
        return QAccessible::accessibleInterface(items_[static_cast<std::size_t>(row)]);
    }
    // An item whose row is gone is not owned up to as a child.
    int indexOfChild(const QAccessibleInterface* wanted) const override {
        for (std::size_t at = 0; at < items_.size(); ++at)
            if (QAccessible::accessibleInterface(items_[at]) == wanted && wanted->isValid())
                return static_cast<int>(at);
        return -1;
    }
    // The reader's point is in screen coordinates; indexAt wants viewport ones.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint inside = view().viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex at = view().indexAt(inside);
        return at.isValid() ? child(at.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view().currentIndex();
        return view().hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

  private:
    TilesView& view() const { return *static_cast<TilesView*>(widget()); }

    mutable std::vector<QAccessible::Id> items_;
};

QAccessibleInterface* tilesFactory(const QString&, QObject* object) {
    // Only a TilesView gets the list interface; any other object is left to other factories.
    if (auto* view = qobject_cast<TilesView*>(object)) return new TilesListAccessible(view);
    return nullptr;
}

}  // namespace

void exposeTilesToReaders(TilesView& view) {
    // The static runs once, so the factory is installed once however many views there are.
    static const bool installed = [] {
        QAccessible::installFactory(tilesFactory);
        return true;
    }();
    (void)installed;
    keepOwnAccessible(view);
}

void announceCurrentTile(TilesView& view, int row) {
    // Nothing is sent while no reader is active, or when there is no current tile (row -1).
    if (!QAccessible::isActive() || row < 0) return;
    QAccessibleEvent focus(&view, QAccessible::Focus);
    // The child's number is the row, since the list's children are in the order shown.
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}
