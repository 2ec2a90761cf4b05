// SPDX-License-Identifier: MIT
#include "app/link_state_indicator.h"

#include <QEvent>

#include "app/accessibility/status_accessibility.h"

LinkStateIndicator::LinkStateIndicator(QWidget& dialog, const DialogUnits& units,
                                       const LinkState& state, QAbstractScrollArea& grid)
    : QLabel(&dialog), state_(state), dimmer_(new GridDimmer(grid)) {
    setObjectName(QStringLiteral("linkState"));
    setAccessibleName(QStringLiteral("link state"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setGeometry(units.toPixels(kPlaceUnits));
    exposeAsStatus(*this);
}

void LinkStateIndicator::showLinkState(const char* text, bool stale) {
    const QString shown = QString::fromLatin1(text);
    dimmer_->setDimmed(stale);
    if (shown == this->text()) return;
    setText(shown);
    announceStatus(*this);
}

// The time of the last message is read when the tooltip is asked for, not kept up to date at
// every message. After a loss that only a restart mends, the tooltip says so first.
bool LinkStateIndicator::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        char line[64];
        state_.describeLastMessage(line, sizeof line);
        char whatToDo[160];
        state_.describeWhatToDo(whatToDo, sizeof whatToDo);
        QString tip = QString::fromLatin1(line);
        if (whatToDo[0] != '\0') tip = QString::fromLatin1(whatToDo) + QLatin1Char('\n') + tip;
        if (!wallboardLine_.isEmpty()) tip += QLatin1Char('\n') + wallboardLine_;
        setToolTip(tip);
    }
    return QLabel::event(event);
}
