// SPDX-License-Identifier: MIT
#include "app/accessibility/accessible_siblings.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <vector>

namespace {

// On a listed widget: the host it stands in. On the host's parent: the role it had.
constexpr const char* kBesideProperty = "brevixListedBeside";
// Set on each listed widget and on the host's parent by takeOver. The factory acts only on widgets
// where this property is set.
constexpr const char* kRoleProperty = "brevixListingRole";
// Widgets with an accessible of their own kind (a status) take care of their parent link.
constexpr const char* kOwnAccessibleProperty = "brevixStatus";
// Set by keepOwnAccessible. When it is set, the factory returns null for a listed widget, so
// another factory or Qt's default makes the interface.
constexpr const char* kKeepOwnProperty = "brevixKeepsOwnAccessible";

// Null when the widget was never listed, or when the stored object is not a widget.
QWidget* hostOf(const QWidget& widget) {
    return qobject_cast<QWidget*>(widget.property(kBesideProperty).value<QObject*>());
}

// Only direct children of the host whose property points back at that host, in the order
// findChildren returns them.
std::vector<QWidget*> listedBeside(const QWidget& host) {
    std::vector<QWidget*> listed;
    for (QWidget* child : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (hostOf(*child) == &host) listed.push_back(child);
    return listed;
}

// Called only from the two accessibles, and the factory makes those only for widgets that carry
// the role property.
QAccessible::Role roleOf(const QWidget& widget) {
    return static_cast<QAccessible::Role>(widget.property(kRoleProperty).toInt());
}

// The host's parent: its own children in their order, each host followed by what it lists.
class ListingAccessible final : public QAccessibleWidget {
  public:
    explicit ListingAccessible(QWidget* widget) : QAccessibleWidget(widget, roleOf(*widget)) {}

    // The list is rebuilt on every call, so the count, the lookups and the indexes always agree
    // with the widgets' current children.
    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> all = children();
        // Out of range, including negative indexes, gives null.
        return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : nullptr;
    }

    // Gives -1 when the interface is neither a real child nor a listed one.
    int indexOfChild(const QAccessibleInterface* wanted) const override {
        const std::vector<QAccessibleInterface*> all = children();
        for (std::size_t at = 0; at < all.size(); ++at)
            if (all[at] == wanted) return static_cast<int>(at);
        return -1;
    }

    // What is listed beside a host lies over it.
    QAccessibleInterface* childAt(int x, int y) const override {
        // Listed entries are tested first, in list order, so a listed widget drawn over its host
        // wins the hit.
        for (QAccessibleInterface* listed : children()) {
            auto* shown = qobject_cast<QWidget*>(listed->object());
            // The hostOf check lets only listed widgets take the early hit; the real children are
            // left to the base hit test.
            if (shown != nullptr && hostOf(*shown) != nullptr && shown->isVisible() &&
                listed->rect().contains(x, y))
                return listed;
        }
        // No visible listed widget under the point: the base hit test among real children, which
        // can return the host itself.
        return QAccessibleWidget::childAt(x, y);
    }

  private:
    // Each real child, then what its widget lists. Example: children A, grid, B, with the grid
    // listing find and strip, gives A, grid, find, strip, B. Listed widgets are the host's
    // children, not the parent's, so none appears twice.
    std::vector<QAccessibleInterface*> children() const {
        std::vector<QAccessibleInterface*> all;
        for (int at = 0; at < QAccessibleWidget::childCount(); ++at) {
            QAccessibleInterface* own = QAccessibleWidget::child(at);
            // Skipped so that indexes stay dense and never point at null.
            if (own == nullptr) continue;
            all.push_back(own);
            if (auto* host = qobject_cast<QWidget*>(own->object())) {
                for (QWidget* listed : listedBeside(*host))
                    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(listed))
                        all.push_back(face);
            }
        }
        return all;
    }
};

// A listed widget's own accessible, its parent being the host's parent.
class ListedAccessible final : public QAccessibleWidget {
  public:
    explicit ListedAccessible(QWidget* widget) : QAccessibleWidget(widget, roleOf(*widget)) {}

    // Reports the host's parent, so that the parent's indexOfChild finds this interface.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(accessibleParentOf(*widget()));
    }
};

QAccessibleInterface* siblingsFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Widgets that were never taken over fall through to the other factories.
    if (widget == nullptr || !widget->property(kRoleProperty).isValid()) return nullptr;
    // Has a role but no host: this is the host's parent, which lists the extra children.
    if (hostOf(*widget) == nullptr) return new ListingAccessible(widget);
    // A status builds its own accessible, whose parent() also goes through accessibleParentOf.
    if (widget->property(kOwnAccessibleProperty).toBool() ||
        widget->property(kKeepOwnProperty).toBool())
        return nullptr;
    return new ListedAccessible(widget);
}

// Keeps the role the widget's accessible had, and lets the factory make it anew.
void takeOver(QWidget& widget) {
    // Makes the interface, or takes the cached one, so that its role can be read before it is
    // dropped.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    // The first role is kept. A parent taken over again, for a second host, keeps its original
    // role instead of picking up a ListingAccessible's.
    if (!widget.property(kRoleProperty).isValid())
        widget.setProperty(kRoleProperty, made != nullptr ? made->role() : QAccessible::Client);
    // Dropping the cached interface makes the next query run the factories again, and they now see
    // the role property.
    if (made != nullptr) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void listBesideForAccessibility(QWidget& host, std::initializer_list<QWidget*> widgets) {
    // Installed once per process, on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(siblingsFactory);
        return true;
    }();
    (void)installed;
    QWidget* parent = host.parentWidget();
    // A host without a parent is left alone: no properties are set on it or on the widgets.
    if (parent == nullptr) return;
    for (QWidget* widget : widgets) {
        // Set before takeOver, so that the rebuilt interface is a ListedAccessible rather than a
        // ListingAccessible.
        widget->setProperty(kBesideProperty, QVariant::fromValue<QObject*>(&host));
        takeOver(*widget);
    }
    // Taken over last, after every listed widget has its host set.
    takeOver(*parent);
}

QWidget* accessibleParentOf(const QWidget& widget) {
    QWidget* host = hostOf(widget);
    // Null when the widget has no host, or when the host has no parent.
    return host != nullptr ? host->parentWidget() : nullptr;
}

// The factory reads this only when it makes an interface. Listing drops any cached interface, so
// set before listing it applies from the next query on.
void keepOwnAccessible(QWidget& widget) {
    widget.setProperty(kKeepOwnProperty, true);
}
