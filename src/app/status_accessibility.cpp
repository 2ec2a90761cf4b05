// SPDX-License-Identifier: MIT
#include "app/status_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr const char* kStatusProperty = "brevixStatus";

QString shownText(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    return {};
}

// The status role with the widget's text as the value; the name stays the accessible name.
class StatusAccessible final : public QAccessibleWidget {
  public:
    explicit StatusAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StatusBar) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return shownText(widget());
        if (kind == QAccessible::Description) return widget()->toolTip();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* statusFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->property(kStatusProperty).toBool()) return nullptr;
    return new StatusAccessible(widget);
}

void announce(QWidget* widget, const QString& text) {
    QAccessibleValueChangeEvent event(widget, text);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void exposeAsStatus(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(statusFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(kStatusProperty, true);
    // An interface made before (setting a name makes one) would go on with the old role.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    QWidget* target = &widget;
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [target](const QString& text) { announce(target, text); });
    }
}

// A label has no signal for its text: LinkStateIndicator announces its own changes.
void announceStatus(QWidget& widget) {
    announce(&widget, shownText(&widget));
}
