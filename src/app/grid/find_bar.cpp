// SPDX-License-Identifier: MIT
#include "app/grid/find_bar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <utility>

#include "app/accessibility/status_accessibility.h"

namespace {

constexpr int kBoxWidth = 260;
constexpr int kMarginFromEdge = 4;

}  // namespace

FindBar::FindBar(QAbstractItemView& view, std::vector<int> columns)
    : QFrame(&view),
      view_(&view),
      columns_(std::move(columns)),
      edit_(new QLineEdit(this)),
      count_(new QLabel(this)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("find"));
    edit_->setAccessibleName(QStringLiteral("find agent"));
    edit_->setPlaceholderText(QStringLiteral("Find agent: id, name or extension"));
    edit_->setClearButtonEnabled(true);
    // The clear button would be read as a button without a name.
    if (auto* clear = edit_->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(QStringLiteral("clear"));
    edit_->installEventFilter(this);
    count_->setAccessibleName(QStringLiteral("matches"));
    exposeAsStatus(*count_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMarginFromEdge, kMarginFromEdge, kMarginFromEdge, kMarginFromEdge);
    layout->addWidget(edit_, 1);
    layout->addWidget(count_);
    connect(edit_, &QLineEdit::textChanged, this, [this] { goTo(0); });
    hide();
}

void FindBar::open() {
    placeOverView();
    show();
    raise();
    edit_->setFocus();
    edit_->selectAll();
}

void FindBar::findNext() {
    goTo(1);
}

void FindBar::findPrevious() {
    goTo(-1);
}

// The grid takes the focus before the box hides: hiding the box while it has the focus would
// pass the focus on to the next control of the window (Exit). The found row stays current,
// ready to copy.
void FindBar::close() {
    view_->setFocus(Qt::OtherFocusReason);
    hide();
}

QString FindBar::countText() const {
    return count_->text();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    // Escape in the box closes the box, before any shortcut of the window takes it.
    if (watched == edit_ && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    if (watched != edit_ || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            shift ? findPrevious() : findNext();
            return true;
        case Qt::Key_F3:
            shift ? findPrevious() : findNext();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            return false;
    }
}

std::vector<int> FindBar::matchingRows() const {
    std::vector<int> rows;
    const QString wanted = edit_->text();
    if (wanted.isEmpty()) return rows;
    const QAbstractItemModel& shown = *view_->model();
    for (int row = 0; row < shown.rowCount(); ++row) {
        const bool matches = std::any_of(columns_.begin(), columns_.end(), [&](int column) {
            return shown.index(row, column).data().toString().contains(wanted, Qt::CaseInsensitive);
        });
        if (matches) rows.push_back(row);
    }
    return rows;
}

// step 0: the first match from the top; 1 or -1: the match after or before the current
// row, round the end. The rows are looked at afresh each time, since they move as agents
// change and the view is sorted.
void FindBar::goTo(int step) {
    const std::vector<int> rows = matchingRows();
    if (rows.empty()) {
        showCount(edit_->text().isEmpty() ? QString() : QStringLiteral("no match"));
        view_->clearSelection();
        return;
    }
    std::size_t at = 0;
    const int current = view_->currentIndex().row();
    if (step > 0) {
        const auto after = std::upper_bound(rows.begin(), rows.end(), current);
        at = after == rows.end() ? 0 : static_cast<std::size_t>(after - rows.begin());
    } else if (step < 0) {
        const auto before = std::lower_bound(rows.begin(), rows.end(), current);
        at = before == rows.begin() ? rows.size() - 1
                                    : static_cast<std::size_t>(before - rows.begin()) - 1;
    }
    const QModelIndex target = view_->model()->index(rows[at], 0);
    view_->selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(target);
    showCount(QStringLiteral("%1 of %2").arg(at + 1).arg(rows.size()));
}

void FindBar::showCount(const QString& count) {
    count_->setText(count);
    announceStatus(*count_);
}

// At the top right of the rows, below the header, where it hides the least.
void FindBar::placeOverView() {
    const QWidget& viewport = *view_->viewport();
    const int width = std::min(kBoxWidth, viewport.width());
    resize(width, sizeHint().height());
    const QRect rows(viewport.mapTo(parentWidget(), QPoint(0, 0)), viewport.size());
    move(rows.right() - width - kMarginFromEdge, rows.top() + kMarginFromEdge);
}
