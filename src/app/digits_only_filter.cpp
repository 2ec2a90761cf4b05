// SPDX-License-Identifier: MIT
#include "app/digits_only_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

bool typesNonDigit(const QString& text) {
    for (QChar character : text) {
        // Every printable character other than 0 to 9 counts, the minus sign too, while keys with
        // no printable text, such as Backspace, pass.
        if (character.isPrint() && !(character >= u'0' && character <= u'9')) return true;
    }
    return false;
}

}  // namespace

bool DigitsOnlyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Swallowing the key press keeps the character out of the edit; any other event goes on as
    // usual.
    if (event->type() == QEvent::KeyPress &&
        typesNonDigit(static_cast<QKeyEvent*>(event)->text())) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void acceptDigitsOnly(QLineEdit& edit) {
    edit.installEventFilter(new DigitsOnlyFilter(&edit));
    const QRegularExpression digits(QStringLiteral("-?[0-9]*"));
    // The validator also checks text that arrives without a key press, such as a paste. Both it
    // and the filter are owned by the edit.
    edit.setValidator(new QRegularExpressionValidator(digits, &edit));
}
