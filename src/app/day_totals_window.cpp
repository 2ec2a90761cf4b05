// SPDX-License-Identifier: MIT
#include "app/day_totals_window.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/grid/server_text.h"
#include "app/grid/shown_rows_text.h"
#include "board/duration_text.h"

namespace {

// The figures are read again every five seconds while the window is open.
constexpr int kRefreshMs = 5000;
// Every cell stores its sort value under this role, so the proxy sorts times and counts as
// numbers, not text; a time with no figure is stored as a negative number and sorts before zero
// when ascending.
constexpr int kSortRole = DayTotalsWindow::kFigureRole;
constexpr int kAgentIdRole = Qt::UserRole + 2;  // the id as the server's bytes
enum Column {
    kAgentId,
    kName,
    kLoggedIn,
    kReady,
    kNotReady,
    kAcd,
    kAfterCall,
    kAux,
    kOther,
    kCalls,
    kAverageAcd,
    kAverageAfterCall,
    kSinceLastCall,
    kColumns
};

const char* const kCaptions[kColumns] = {
    "Agent ID",        "Name", "Logged in", "Ready", "Not ready",   "ACD",
    "After-call work", "AUX",  "Other",     "Calls", "Average ACD", "Average after-call work",
    "Since last call"};

QStandardItem* textItem(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setData(text, kSortRole);
    return item;
}

// A time as the grid's Duration column shows it; empty where there is no figure.
QStandardItem* durationItem(int64_t ms) {
    // The sort value is set even when the cell stays empty, so agents with no figure sort
    // together.
    auto* item = new QStandardItem;
    item->setData(static_cast<qlonglong>(ms), kSortRole);
    if (ms < 0) return item;
    char text[16];
    formatDuration(ms / kMillisecondsPerSecond, text);
    // trimmed removes any padding formatDuration leaves around the text.
    item->setText(QString::fromLatin1(text).trimmed());
    return item;
}

QStandardItem* countItem(int32_t count) {
    auto* item = new QStandardItem(QString::number(count));
    item->setData(count, kSortRole);
    return item;
}

QList<QStandardItem*> rowOf(const AgentDayFigures& f, const ServerText& serverText) {
    QList<QStandardItem*> row;
    row << textItem(serverText.toDisplay(f.agentId.c_str()));
    // The id's raw server bytes are kept beside the displayed text, so opening an agent uses those
    // bytes rather than the converted display.
    row.front()->setData(QByteArray(f.agentId.c_str()), kAgentIdRole);
    row << textItem(serverText.toDisplay(f.name.c_str())) << durationItem(f.loggedInMs);
    for (DayModeGroup group : kDayModeGroups) row << durationItem(f.msIn(group));
    row << countItem(f.calls) << durationItem(f.averageAcdMs) << durationItem(f.averageAfterCallMs)
        << durationItem(f.sinceLastCallMs);
    return row;
}

}  // namespace

DayTotalsWindow::DayTotalsWindow(QWidget& parent, Figures figures, const ServerText& serverText,
                                 OpenAgent openAgent)
    : QDialog(&parent),
      figures_(std::move(figures)),
      openAgent_(std::move(openAgent)),
      serverText_(serverText),
      model_(new QStandardItemModel(0, kColumns, this)),
      sorted_(new QSortFilterProxyModel(this)),
      table_(new QTableView(this)),
      refresh_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Day totals"));
    setObjectName(QStringLiteral("dayTotals"));
    for (int column = 0; column < kColumns; ++column) {
        model_->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(kCaptions[column]));
    }
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(kSortRole);
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(kAgentId, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAccessibleName(QStringLiteral("Day totals per agent"));
    table_->verticalHeader()->hide();
    connect(table_, &QTableView::activated, this, &DayTotalsWindow::openAgentAt);
    table_->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* exportButton =
        buttons->addButton(QStringLiteral("Export CSV..."), QDialogButtonBox::ActionRole);
    connect(exportButton, &QPushButton::clicked, this, &DayTotalsWindow::exportCsv);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(900, 420);

    connect(refresh_, &QTimer::timeout, this, &DayTotalsWindow::refill);
    refresh_->start(kRefreshMs);
    // The first fill runs at once, so the table is not empty for the first five seconds.
    refill();
}

// The record gives the agents in the order it first saw them, new ones last: the rows are
// changed in place and new ones added, so that the current row, the selection and a screen
// reader's place stay where they were.
void DayTotalsWindow::openAgentAt(const QModelIndex& index) {
    // The index is in the sorted view, so the agent id is read from the same row of the proxy, not
    // the model.
    if (!index.isValid()) return;
    openAgent_(sorted_->index(index.row(), kAgentId).data(kAgentIdRole).toByteArray());
}

// Enter on a row opens that agent's day, and goes no further: the table would hand it on to
// the window, which presses its default button (Export CSV...) with it.
bool DayTotalsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the table are looked at; every other event passes on untouched.
    if (watched != table_ || event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    openAgentAt(table_->currentIndex());
    return true;
}

// Model row i holds the i-th agent from figures_, and the proxy does all the sorting. A cell is
// replaced only when its text or sort value differs; an unchanged fresh item is deleted, because
// the model never took it.
void DayTotalsWindow::refill() {
    const std::vector<AgentDayFigures> agents = figures_();
    const int known = model_->rowCount();
    for (std::size_t at = 0; at < agents.size(); ++at) {
        const QList<QStandardItem*> fresh = rowOf(agents[at], serverText_);
        const int row = static_cast<int>(at);
        if (row >= known) {
            model_->appendRow(fresh);
            continue;
        }
        for (int column = 0; column < kColumns; ++column) {
            const QStandardItem* shown = model_->item(row, column);
            if (shown->text() == fresh[column]->text() &&
                shown->data(kSortRole) == fresh[column]->data(kSortRole)) {
                delete fresh[column];
            } else {
                model_->setItem(row, column, fresh[column]);
            }
        }
    }
    // When the list shrinks, the surplus tail is dropped: 5 rows known and 3 agents removes rows 3
    // and 4.
    if (known > static_cast<int>(agents.size()))
        model_->removeRows(static_cast<int>(agents.size()),
                           known - static_cast<int>(agents.size()));
    // The columns are resized on every refill, since the figures widen as the day goes on.
    table_->resizeColumnsToContents();
}

QByteArray DayTotalsWindow::csv() const {
    // The export reads the proxy, so the rows come out in the table's current sort order.
    return csvOfShownRows(*sorted_, kLoggedIn, QStringLiteral("Logged in seconds"));
}

void DayTotalsWindow::exportCsv() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export CSV"), QStringLiteral("day-totals.csv"),
        QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty()) return;
    // QSaveFile writes to a temporary file and replaces the target only when commit succeeds; a
    // failed open or commit ends in the warning below.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(csv());
        if (file.commit()) return;
    }
    QMessageBox::warning(this, QStringLiteral("Export CSV"),
                         QStringLiteral("ERROR: cannot write ") + path);
}
