// SPDX-License-Identifier: MIT
#include "app/queue_view_options.h"

#include "app/count_filter_bar.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/state_counters_strip.h"
#include "app/queue_panel.h"

QueueViewOptions::QueueViewOptions(const Parts& parts)
    : grid_(parts.grid),
      counters_(parts.counters),
      rows_(parts.rows),
      figures_(parts.table, parts.renderer),
      panel_(new QueuePanel(parts.window, parts.grid, figures_, parts.tables, parts.settings)),
      filterBar_(new CountFilterBar(parts.grid, parts.window)),
      lines_(*this) {
    // The rows read the filter bar's filter through a pointer, so that filter has to last as long
    // as the rows use it.
    rows_.useCountFilter(&filterBar_->filter());
    parts.layoutLines.addHook(lines_);
    // Clicks on panel cells and chosen counter chips both end up in the filter bar's choose(). A
    // chip becomes a Title filter carrying its title.
    auto choose = [this](const CountFilter& filter) { filterBar_->choose(filter); };
    panel_->onCountChosen(choose);
    counters_.onChipChosen([choose](const char* title) {
        CountFilter filter;
        filter.state = CountFilter::State::Title;
        filter.title.assign(title);
        choose(filter);
    });
    filterBar_->onChanged([this] { filterChanged(); });
}

void QueueViewOptions::refresh() {
    panel_->refresh();
}

QAction* QueueViewOptions::panelAction() const {
    return panel_->action();
}

QAction* QueueViewOptions::besideAction() const {
    return panel_->besideAction();
}

QAction* QueueViewOptions::sortAction() const {
    return panel_->sortAction();
}

// The rows follow at once, and the panel counts them.
void QueueViewOptions::filterChanged() {
    // The steps run in this order: the counters' note, then the rows, then the scroll to the top,
    // and the panel last. That way the panel recounts the rows as already filtered.
    counters_.setFilterNote(filterBar_->filterInWords());
    rows_.refreshAgentRows();
    grid_.sorting().showTopOfOrder();
    panel_->refresh();
}

QueuePanelLayout QueueViewOptions::queuePanelLayout() const {
    return panel_->layout();
}

void QueueViewOptions::setQueuePanelLayout(const QueuePanelLayout& layout) {
    panel_->setLayout(layout);
}

void QueueViewOptions::writeCountFilter(char* out, std::size_t capacity) const {
    filterBar_->filter().writeText(out, capacity);
}

void QueueViewOptions::applyCountFilter(const char* text) {
    CountFilter filter;
    // Text that does not read as a filter leaves the current filter as it is.
    if (filter.readText(text)) filterBar_->choose(filter);
}
