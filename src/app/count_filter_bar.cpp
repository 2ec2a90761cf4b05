// SPDX-License-Identifier: MIT
#include "app/count_filter_bar.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

#include "app/grid/msflexgrid1.h"

namespace {
// Any gives empty text, so filterInWords leaves the state out; Title shows the filter's own title
// through the server text conversion, and the closing return covers a state value outside the
// listed cases.
QString stateInWords(const CountFilter& filter, const ServerText& serverText) {
    switch (filter.state) {
        case CountFilter::State::Any:
            return {};
        case CountFilter::State::Title:
            return serverText.toDisplay(filter.title.c_str());
        case CountFilter::State::LoggedIn:
            return QStringLiteral("logged in");
        case CountFilter::State::Ready:
            return QStringLiteral("ready");
        case CountFilter::State::OnCall:
            return QStringLiteral("on a call");
        case CountFilter::State::AfterCall:
            return QStringLiteral("after-call work");
        case CountFilter::State::NotReady:
            return QStringLiteral("not ready");
    }
    return {};
}
}  // namespace

// The bar is a child of the grid and is shown as its banner, while Escape is bound to the window,
// so the shortcut works wherever focus is inside that window.
CountFilterBar::CountFilterBar(CMsflexgrid1& grid, QWidget& window)
    : QWidget(&grid),
      grid_(grid),
      label_(new QLabel(this)),
      clearButton_(new QToolButton(this)),
      escape_(new QShortcut(QKeySequence(Qt::Key_Escape), &window)) {
    setAccessibleName(QStringLiteral("chosen count"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 1, 4, 1);
    row->addWidget(label_, 1);
    label_->setAccessibleName(QStringLiteral("no count chosen"));
    row->addWidget(clearButton_);
    clearButton_->setText(QStringLiteral("\u00D7"));
    clearButton_->setAccessibleName(QStringLiteral("Clear the chosen count"));
    clearButton_->setToolTip(QStringLiteral("Clear the chosen count (Escape)"));
    clearButton_->setAutoRaise(true);
    connect(clearButton_, &QToolButton::clicked, this, &CountFilterBar::clear);
    // Only while a filter is in force does Escape clear it; otherwise it does what it did.
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, &CountFilterBar::clear);
    // The banner is registered hidden, since no filter is in force yet.
    grid_.setBanner(this, false);
}

// An empty filter leaves the bar hidden, just as clear does.
void CountFilterBar::choose(const CountFilter& filter) {
    filter_ = filter;
    show(!filter_.empty());
}

void CountFilterBar::clear() {
    filter_.clear();
    show(false);
}

// The order matters: the label, its accessible name, Escape and the banner are all brought up to
// date before changed_ is called, so a listener sees the bar as it now is. changed_ is optional
// and is called only when set.
void CountFilterBar::show(bool inForce) {
    label_->setText(text());
    label_->setAccessibleName(inForce ? text() : QStringLiteral("no count chosen"));
    escape_->setEnabled(inForce);
    grid_.setBanner(this, inForce);
    if (changed_) changed_();
}

// With queue "Sales" and state Ready this gives "Only Sales, ready; the counts are of the agents
// shown"; with no filter it gives empty text.
QString CountFilterBar::text() const {
    if (filter_.empty()) return {};
    return QStringLiteral("Only %1; the counts are of the agents shown").arg(filterInWords());
}

// The queue comes first and the state second, joined by a comma; either may be missing.
QString CountFilterBar::filterInWords() const {
    QStringList parts;
    if (!filter_.queue.empty()) parts << grid_.serverText().toDisplay(filter_.queue.c_str());
    const QString state = stateInWords(filter_, grid_.serverText());
    if (!state.isEmpty()) parts << state;
    return parts.join(QStringLiteral(", "));
}

// A width of zero keeps the banner from ever widening the grid; only its height counts.
QSize CountFilterBar::sizeHint() const {
    return {0, QWidget::sizeHint().height()};
}
