// SPDX-License-Identifier: MIT
#include "app/accessibility/status_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

#include "app/accessibility/accessible_siblings.h"

namespace {

constexpr const char* kStatusProperty = "brevixStatus";
// The text of a widget that paints its own, and the text announced last.
constexpr const char* kPaintedTextProperty = "brevixStatusText";
constexpr const char* kAnnouncedProperty = "brevixStatusAnnounced";

QString shownText(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    return widget->property(kPaintedTextProperty).toString();
}

// The status role with the shown text as its text and value; the name stays the accessible
// name. The text is read-only: no caret, no selection.
class StatusAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit StatusAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StatusBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* parent() const override {
        if (QWidget* host = accessibleParentOf(*widget()))
            return QAccessible::queryAccessibleInterface(host);
        return QAccessibleWidget::parent();
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return shownText(widget());
        if (kind == QAccessible::Description) {
            // A tooltip that only repeats the text would be read twice.
            const QString tip = widget()->toolTip();
            return tip == shownText(widget()) ? QString() : tip;
        }
        return QAccessibleWidget::text(kind);
    }

    QString text(int start, int end) const override {
        return shownText(widget()).mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(shownText(widget()).size()); }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }
};

QAccessibleInterface* statusFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->property(kStatusProperty).toBool()) return nullptr;
    return new StatusAccessible(widget);
}

}  // namespace

void exposeAsStatus(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(statusFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(kStatusProperty, true);
    widget.setProperty(kAnnouncedProperty, shownText(&widget));
    // An interface made before (setting a name makes one) would go on with the old role.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

// The bus says a change of text as the old text gone and the new one inserted.
void announceStatus(QWidget& widget) {
    const QString before = widget.property(kAnnouncedProperty).toString();
    const QString now = shownText(&widget);
    if (now == before) return;
    widget.setProperty(kAnnouncedProperty, now);
    QAccessibleTextUpdateEvent event(&widget, 0, before, now);
    QAccessible::updateAccessibility(&event);
}

void setStatusText(QWidget& widget, const QString& text) {
    widget.setProperty(kPaintedTextProperty, text);
    announceStatus(widget);
}
