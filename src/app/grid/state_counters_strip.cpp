// SPDX-License-Identifier: MIT
#include "app/grid/state_counters_strip.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "app/accessibility/status_accessibility.h"
#include "app/grid/bgr_colour.h"
#include "app/grid/msflexgrid1.h"
#include "board/duration_text.h"

namespace {
// Space inside a chip on each side of its text: a chip is its text's advance plus twice this wide.
constexpr int kChipPadding = 4;
constexpr int kChipGap = 5;
// Also the extra height of a chip over the font's line height, and the strip's margin at its
// edges.
constexpr int kStripPadding = 4;
constexpr int kLineGap = kStripPadding / 2;
// Chips that find no room on one line go on to the next, up to this many.
constexpr int kMostLines = 3;
const QString kDot = QStringLiteral(" \u00B7 ");
const QString kEllipsis(QChar(0x2026));
// The widest a chip's count and longest time read: 400 agents, ten hours and more.
const QString kWidestFigures = QStringLiteral(" 000 \u00B7 00:00:00");
}  // namespace

// The strip is a child of the grid and starts as its hidden footer; the action's check mark drives
// setShown.
StateCountersStrip::StateCountersStrip(CMsflexgrid1& grid, StateCounters& counters)
    : QWidget(&grid),
      grid_(grid),
      counters_(counters),
      action_(new QAction(QStringLiteral("State counters"), this)) {
    setAccessibleName(QStringLiteral("state counters"));
    exposeAsStatus(*this);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    action_->setCheckable(true);
    connect(action_, &QAction::toggled, this, &StateCountersStrip::setShown);
    connect(&grid, &CMsflexgrid1::shownRowsChanged, this, &StateCountersStrip::gridChanged);
    connect(&grid, &CMsflexgrid1::layoutHoldEnding, this, &StateCountersStrip::showHeldChoice);
    grid.setFooter(this, false);
}

// Marking the counts stale makes the next paint, resize or text() recount. While the grid holds
// layout work, the choice is only noted and shown when the hold ends.
void StateCountersStrip::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    changed_ = true;
    if (grid_.holdsLayoutWork()) {
        choiceHeld_ = true;
        return;
    }
    showChoice();
}

// Checking the menu's item and showing or hiding a widget cost Qt far more than the choice
// itself, for every line of a layout file that turns the strip on or off.
void StateCountersStrip::showChoice() {
    action_->setChecked(shown_);
    grid_.setFooter(this, shown_);
}

// std::exchange clears the flag and returns its old value, so a held choice is shown once and a
// hold that ends with nothing noted does nothing.
void StateCountersStrip::showHeldChoice() {
    if (std::exchange(choiceHeld_, false)) showChoice();
}

// Fitting always shows the strip and remembers whether it was shown; leaving the fit restores
// that. With the strip hidden, fit on shows it and fit off hides it again.
void StateCountersStrip::followGridFit(bool fitted) {
    if (fitted) {
        shownBeforeFit_ = shown_;
        setShown(true);
    } else {
        setShown(shownBeforeFit_);
    }
}

// Only the height is asked for: lines_ lines of chips plus one padding.
QSize StateCountersStrip::sizeHint() const {
    return {0, blockHeight(lines_) + kStripPadding};
}

// With a font 16 pixels high, chips are 20 high, and two lines take 2 * 20 + 1 * 2 = 42; sizeHint
// adds 4 for 46.
int StateCountersStrip::blockHeight(int lines) const {
    const int chipHeight = fontMetrics().height() + kStripPadding;
    return lines * chipHeight + (lines - 1) * kLineGap;
}

// A new width can move chips from line to line and so change the strip's height.
void StateCountersStrip::resizeEvent(QResizeEvent*) {
    recountIfChanged();
    followLines(placeChips(width()).lines);
}

// The strip grows or shrinks by lines once the grid's layout that sized it is done: the
// grid places its footer by the strip's height.
void StateCountersStrip::followLines(int lines) {
    // An unchanged count returns at once, so paintEvent's call does not post a new footer
    // placement at every repaint.
    if (lines == lines_) return;
    lines_ = lines;
    // The new sizeHint is published; setFooter is then asked again so the grid places the footer
    // by the new height.
    updateGeometry();
    QMetaObject::invokeMethod(
        this, [this] { grid_.setFooter(this, shown_); }, Qt::QueuedConnection);
}

// Only marks the counts stale: however many row changes come between paints, they cost one
// recount.
void StateCountersStrip::gridChanged() {
    changed_ = true;
    if (shown_) update();
}

// Not const because it may recount first. The text covers every chip, including those that gave
// way to the ellipsis.
QString StateCountersStrip::text() {
    recountIfChanged();
    return joinedText();
}

QString StateCountersStrip::joinedText() const {
    QStringList parts;
    for (const ShownChip& chip : chips_) parts << chip.text;
    parts << totals_;
    return parts.join(QStringLiteral(", "));
}

void StateCountersStrip::recountIfChanged() {
    if (!changed_) return;
    // Cleared before counting, so a recount never runs twice for one change.
    changed_ = false;
    counters_.recount();
    chips_.clear();
    for (int at = 0; at < counters_.chipCount(); ++at)
        chips_.push_back(shownChip(counters_.chip(at)));
    // With a filter note, the totals begin with it and a colon.
    totals_ = filterNote_.isEmpty() ? QString() : filterNote_ + QStringLiteral(": ");
    totals_ += QStringLiteral("visible %1, all %2, logged out %3")
                   .arg(counters_.shownAgents())
                   .arg(counters_.allAgents())
                   .arg(counters_.loggedOutAgents());
    // A negative count of agents in alarm leaves that part out of the totals.
    if (counters_.agentsInAlarm() >= 0)
        totals_ += QStringLiteral(", in alarm %1").arg(counters_.agentsInAlarm());
    // The tooltip and the status text get the full text, so chips cut off by the ellipsis can
    // still be read.
    const QString shown = joinedText();
    setToolTip(shown);
    setStatusText(*this, shown);
}

StateCountersStrip::ShownChip StateCountersStrip::shownChip(const StateCounters::Chip& chip) const {
    char duration[16];
    formatDuration(chip.longestSeconds, duration);
    ShownChip shown;
    // Chip titles are server text and go through the grid's serverText conversion before display.
    const QString title = grid_.serverText().toDisplay(chip.title.c_str());
    shown.text = title + QLatin1Char(' ') + QString::number(chip.count) + kDot +
                 QString::fromLatin1(duration).trimmed();
    // Used only for placing: the same title with the widest figures.
    shown.widest = title + kWidestFigures;
    // The kMoreTitle chip gets no title, so chooseChip does nothing for it.
    if (!(chip.title == StateCounters::kMoreTitle)) shown.title = QByteArray(chip.title.c_str());
    if (counters_.coloured()) {
        shown.fore = colourOfBgr(chip.colours.fore);
        shown.back = colourOfBgr(chip.colours.back);
    } else {
        // Without colouring, chips take the palette's button colours.
        shown.fore = palette().color(QPalette::ButtonText);
        shown.back = palette().color(QPalette::Button);
    }
    return shown;
}

// The totals keep their place at the first line's right end; chips that find no room before
// them go on to the next line, and past the last line give way to an ellipsis (the tooltip
// and the screen reader have them all). Whether a chip fits is judged by its widest figures,
// so the same chips keep their places at every refresh.
StateCountersStrip::ChipPlaces StateCountersStrip::placeChips(int width) const {
    const QFontMetrics metrics = fontMetrics();
    // If the totals are wider than the strip, they start at the left padding rather than off the
    // left edge.
    const int totalsLeft =
        std::max(kStripPadding, width - kStripPadding - metrics.horizontalAdvance(totals_));
    const int ellipsisRoom = metrics.horizontalAdvance(kEllipsis) + kChipGap;
    auto rightOf = [&](int line) {
        return line == 0 ? totalsLeft - kChipGap : width - kStripPadding;
    };
    ChipPlaces places;
    int line = 0;
    int x = kStripPadding;
    // x follows each chip's actual width, reserved follows its widest width; only reserved decides
    // fitting, so changing counts never move a chip.
    int reserved = kStripPadding;
    for (std::size_t at = 0; at < chips_.size(); ++at) {
        const ShownChip& chip = chips_[at];
        const int widest = metrics.horizontalAdvance(chip.widest) + 2 * kChipPadding;
        const bool last = at + 1 == chips_.size();
        auto fits = [&] {
            const bool ellipsisAfter = !last && line + 1 == kMostLines;
            return reserved + widest + (ellipsisAfter ? ellipsisRoom : 0) <= rightOf(line);
        };
        // A move to the next line needs a chip already on this line and a line left, so a chip too
        // wide for an empty line does not wrap again and again.
        if (!fits() && reserved > kStripPadding && line + 1 < kMostLines) {
            ++line;
            x = kStripPadding;
            reserved = kStripPadding;
        }
        if (!fits()) {
            places.ellipsis = QPoint(x, line);
            break;
        }
        places.chips.push_back(QPoint(x, line));
        x += metrics.horizontalAdvance(chip.text) + 2 * kChipPadding + kChipGap;
        reserved += widest + kChipGap;
    }
    // The line reached counts even when only the ellipsis sits on it.
    places.lines = line + 1;
    return places;
}

void StateCountersStrip::paintEvent(QPaintEvent*) {
    recountIfChanged();
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int chipHeight = metrics.height() + kStripPadding;
    const ChipPlaces places = placeChips(width());
    // The block of lines is centred vertically in whatever height the grid gave the strip.
    const int top = (height() - blockHeight(places.lines)) / 2;
    auto lineTop = [&](int line) { return top + line * (chipHeight + kLineGap); };
    const int totalsWidth = metrics.horizontalAdvance(totals_);
    const int totalsLeft = std::max(kStripPadding, width() - kStripPadding - totalsWidth);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(totalsLeft, lineTop(0), totalsWidth, chipHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, totals_);

    // Rebuilt at every paint: clicks and keys deal only with chips that were painted.
    chipBoxes_.clear();
    for (std::size_t at = 0; at < places.chips.size(); ++at) {
        const ShownChip& chip = chips_[at];
        const QRect box(places.chips[at].x(), lineTop(places.chips[at].y()),
                        metrics.horizontalAdvance(chip.text) + 2 * kChipPadding, chipHeight);
        painter.fillRect(box, chip.back);
        painter.setPen(chip.fore);
        painter.drawText(box, Qt::AlignCenter, chip.text);
        painter.setPen(palette().color(QPalette::WindowText));
        if (hasFocus() && static_cast<int>(at) == focusChip_)
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        chipBoxes_.push_back(box);
    }
    // A negative x means no chip gave way, so no ellipsis is drawn.
    if (places.ellipsis.x() >= 0) {
        painter.drawText(QRect(places.ellipsis.x(), lineTop(places.ellipsis.y()),
                               metrics.horizontalAdvance(kEllipsis) + kChipGap, chipHeight),
                         Qt::AlignVCenter, kEllipsis);
    }
    followLines(places.lines);  // other chips may need other lines
}

// The note is part of the totals, so the counts are marked stale.
void StateCountersStrip::setFilterNote(const QString& note) {
    filterNote_ = note;
    gridChanged();
}

void StateCountersStrip::onChipChosen(std::function<void(const char* title)> chosen) {
    chosen_ = std::move(chosen);
    // The strip takes keyboard focus only once choosing a chip does something.
    setFocusPolicy(Qt::StrongFocus);
}

void StateCountersStrip::mousePressEvent(QMouseEvent* event) {
    for (std::size_t at = 0; at < chipBoxes_.size(); ++at) {
        // The first box holding the point wins; a press outside every chip goes on to QWidget.
        if (chipBoxes_[at].contains(event->position().toPoint())) {
            focusChip_ = static_cast<int>(at);
            chooseChip(focusChip_);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

// Left and Right go from chip to chip among those painted; Enter chooses.
void StateCountersStrip::keyPressEvent(QKeyEvent* event) {
    const int painted = static_cast<int>(chipBoxes_.size());
    switch (event->key()) {
        case Qt::Key_Left:
            // Left on the first chip stays on it.
            focusChip_ = std::max(focusChip_ - 1, 0);
            update();
            return;
        case Qt::Key_Right:
            // Right stops at the last painted chip; with none painted, the outer max keeps the
            // index at 0.
            focusChip_ = std::max(std::min(focusChip_ + 1, painted - 1), 0);
            update();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With no chips, the index is out of range and chooseChip does nothing.
            chooseChip(focusChip_);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void StateCountersStrip::chooseChip(int index) {
    if (!chosen_ || index < 0 || index >= static_cast<int>(chips_.size())) return;
    // A copy, not a reference: it stays valid even if chips_ is rebuilt during the call.
    const QByteArray title = chips_[static_cast<std::size_t>(index)].title;  // the call recounts
    // An empty title, as the kMoreTitle chip has, chooses nothing.
    if (!title.isEmpty()) chosen_(title.constData());
}
