// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QLineEdit;

// Makes an edit box refuse typed characters other than digits. Only typing is filtered here:
// editing keys and shortcuts work as usual.
class DigitsOnlyFilter final : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Makes `edit` a digits-only box: typed non-digits are refused by the filter, and whatever
// else puts text in (a paste, a drop, an input method's commit) is refused whole when it
// would leave anything but digits. The program may still write any text, a minus sign
// included, and a leading minus sign written so stays editable.
void acceptDigitsOnly(QLineEdit& edit);
