// SPDX-License-Identifier: MIT
#include "app/queue_panel_model.h"

#include <QColor>

#include "app/grid/bgr_colour.h"
#include "app/grid/server_text.h"
#include "board/duration_text.h"

namespace {
const char* const kCaptions[] = {"Queue",      "Logged in", "Ready",         "On call",
                                 "After call", "Not ready", "Longest ready", "Longest ACD"};
// This ties the captions to the column count, so a column added without a caption fails to
// compile.
static_assert(std::size(kCaptions) == QueuePanelModel::kColumns);

// The mode whose colours a count column shows, as the state counters show that mode.
int32_t colourModeOf(int column) {
    switch (column) {
        case QueuePanelModel::kReady:
        case QueuePanelModel::kLongestReady:
            return kModeReady;
        case QueuePanelModel::kOnCall:
        case QueuePanelModel::kLongestAcd:
            return kModeAcd;
        case QueuePanelModel::kAfterCall:
            return kModeAcwIb;
        case QueuePanelModel::kNotReady:
            return kModeNotReady;
        // The Queue and Logged in columns fall here, and colour() takes -1 to mean no colours.
        default:
            return -1;
    }
}

QString durationText(int64_t seconds) {
    char text[16];
    formatDuration(seconds, text);
    // trimmed() drops any leading or trailing spaces in the formatted text, so the duration sits
    // right after the agent's name.
    return QString::fromLatin1(text).trimmed();
}
}  // namespace

QueuePanelModel::QueuePanelModel(const QueueFigures& figures, const OptionTables& tables,
                                 const BoardSettings& settings, const ServerText& serverText,
                                 QObject* parent)
    : QAbstractTableModel(parent),
      figures_(figures),
      tables_(tables),
      settings_(settings),
      serverText_(serverText) {}

// The same queues in the same places only change their figures: the view keeps its current
// cell and selection. Other queues reset the rows.
void QueuePanelModel::figuresChanged() {
    // Only the queue count is compared here. With the same count, the rows stay and only their
    // cells are reported changed.
    if (figures_.queueCount() != rows_) {
        beginResetModel();
        rows_ = figures_.queueCount();
        endResetModel();
        return;
    }
    // This is skipped when there are no rows, since index(-1, …) would be invalid.
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, kColumns - 1));
}

CountFilter QueuePanelModel::filterOf(const QModelIndex& index) const {
    CountFilter filter;
    // An invalid index, or a row past the current queues, gives a default filter.
    if (!index.isValid() || index.row() >= figures_.queueCount()) return filter;
    filter.queue.assign(figures_.queue(index.row()).name.c_str());
    switch (index.column()) {
        case kLoggedIn:
            filter.state = CountFilter::State::LoggedIn;
            break;
        case kReady:
        case kLongestReady:
            filter.state = CountFilter::State::Ready;
            break;
        case kOnCall:
            filter.state = CountFilter::State::OnCall;
            break;
        // Longest ACD filters by the "ACD" title, while Longest ready uses the Ready state like
        // the Ready column.
        case kLongestAcd:
            filter.state = CountFilter::State::Title;
            filter.title.assign("ACD");
            break;
        case kAfterCall:
            filter.state = CountFilter::State::AfterCall;
            break;
        case kNotReady:
            filter.state = CountFilter::State::NotReady;
            break;
        // The Queue column leaves the state at its default, so the filter narrows by queue only.
        default:
            break;
    }
    return filter;
}

int QueuePanelModel::rowCount(const QModelIndex& parent) const {
    // The model is a flat table: a valid parent never has children.
    return parent.isValid() ? 0 : rows_;
}

int QueuePanelModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant QueuePanelModel::data(const QModelIndex& index, int role) const {
    // Rows are checked against the figures themselves, since the figures can be recounted before
    // figuresChanged adjusts rows_.
    if (!index.isValid() || index.row() >= figures_.queueCount()) return {};
    const QueueFigures::Queue& queue = figures_.queue(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // Screen readers get the same text that is displayed.
            return display(queue, index.column());
        case kSortRole:
            return sortKey(queue, index.column());
        case Qt::ForegroundRole:
            return colour(index.column(), true);
        case Qt::BackgroundRole:
            return colour(index.column(), false);
        case Qt::TextAlignmentRole:
            return index.column() == kQueue ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant QueuePanelModel::display(const QueueFigures::Queue& queue, int column) const {
    // The Longest columns show the agent's server name converted for display, then the duration.
    // With nobody counted, the cell is empty.
    auto longest = [this](const QueueFigures::Longest& who) -> QVariant {
        if (!who.any()) return QString();
        return serverText_.toDisplay(who.agent.c_str()) + QLatin1Char(' ') +
               durationText(who.seconds);
    };
    switch (column) {
        case kQueue:
            return serverText_.toDisplay(queue.name.c_str());
        case kLongestReady:
            return longest(queue.longestReady);
        case kLongestAcd:
            return longest(queue.longestAcd);
        default:
            // The count columns display their sort key, so the cell shows the number it is sorted
            // by.
            return sortKey(queue, column);
    }
}

QVariant QueuePanelModel::sortKey(const QueueFigures::Queue& queue, int column) const {
    switch (column) {
        case kQueue:
            return serverText_.toDisplay(queue.name.c_str());
        case kLoggedIn:
            return queue.loggedIn;
        case kReady:
            return queue.ready;
        case kOnCall:
            return queue.onCall;
        case kAfterCall:
            return queue.afterCall;
        case kNotReady:
            return queue.notReady;
        case kLongestReady:
            // -1 marks "nobody", so in ascending order an empty cell sorts before an agent at 0
            // seconds.
            return static_cast<qlonglong>(queue.longestReady.any() ? queue.longestReady.seconds
                                                                   : -1);
        case kLongestAcd:
            return static_cast<qlonglong>(queue.longestAcd.any() ? queue.longestAcd.seconds : -1);
        default:
            return {};
    }
}

QVariant QueuePanelModel::colour(int column, bool foreground) const {
    const int32_t mode = colourModeOf(column);
    // No colours are given when the board does not colour states (colors == 0), or when the column
    // has no mode.
    if (settings_.colors == 0 || mode < 0) return {};
    // The colour table is offset by one: mode m reads slot m + 1.
    const ColourPair& pair = tables_.agentColours.slot[mode + 1];
    return colourOfBgr(foreground ? pair.fore : pair.back);
}

QVariant QueuePanelModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal sections within range have a header, and only as display text.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kCaptions[section]);
    return {};
}
