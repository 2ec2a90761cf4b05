// SPDX-License-Identifier: MIT
#include "app/board_core.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <cstdio>

#include "app/accessibility/accessible_siblings.h"
#include "app/accessibility/status_accessibility.h"
#include "app/agent_day_opener.h"
#include "app/alarm_signals.h"
#include "app/command_line.h"
#include "app/count_filter_bar.h"
#include "app/dialog_units.h"
#include "app/grid/find_bar.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/state_counters_strip.h"
#include "app/grid_fit.h"
#include "app/grid_setup.h"
#include "app/link_state_indicator.h"
#include "app/queue_panel.h"
#include "app/reconnect_timer.h"
#include "app/tiles/tiles_view.h"
#include "board/agent_columns.h"
#include "board/duration_text.h"
#include "settings/options_file.h"

BoardCore::BoardCore(const WindowParts& window, const Clock& clock)
    : dialog_(window.dialog),
      grid_(window.grid),
      statusLine_(window.statusLine),
      messages_(window.messages),
      linkWindow_(window.linkWindow),
      clock_(clock),
      shownGrid_(window.grid),
      parts_({shownGrid_, window.messages, window.linkWindow, window.queueFilter}, clock),
      countersStrip_(new StateCountersStrip(window.grid, parts_.counters)),
      tiles_(new TilesView(window.grid)),
      viewOptions_(window.gridFit, *countersStrip_, window.grid, *tiles_),
      layoutExtensionLines_(viewOptions_),
      queueView_({window.grid, window.dialog, *countersStrip_, parts_.table, parts_.renderer,
                  parts_.rows, parts_.tables, parts_.settings, layoutExtensionLines_}),
      layout_(shownGrid_, window.layoutWindow, window.messages, parts_.settings, parts_.log, clock,
              &layoutExtensionLines_) {
    parts_.link.addObserver(parts_.linkState);
    parts_.counters.countAlarmsOf(parts_.alarms);
    QObject::connect(&window.gridFit, &GridFit::fittedChanged, countersStrip_,
                     &StateCountersStrip::followGridFit);
    // The table's accessible lists only its cells: screen readers find these after it.
    listBesideForAccessibility(
        window.grid, {&window.grid.findBar(), countersStrip_, tiles_, &queueView_.filterBar()});
}

void BoardCore::initialise(int argc, const char* const* argv, AgentMsgTarget& mainWindow) {
    BoardSettings& settings = parts_.settings;
    settings.mainWindow = &mainWindow;
    settings.host.assign(kDefaultServerAddress);
    settings.port = kDefaultServerPort;
    parts_.extensions.webHost.assign(kDefaultWebHost);
    parts_.scan.compose();
    const bool restoreRequested =
        readCommandLine(argc, argv, settings, parts_.extensions, messages_);
    writeConnectionBoxes();
    setUpAgentGrid(shownGrid_);
    parts_.rows.resetToHeaderRow();
    readOptions(parts_.tables, settings, parts_.log);
    // Without alarm= lines the rows are drawn exactly as before, at no cost.
    if (parts_.alarms.configured()) {
        parts_.renderer.checkAlarms(&parts_.alarms);
        parts_.rows.reportAlarms(&parts_.alarms);
    }
    if (restoreRequested) layout_.restoreTableConfig();

    attachLinkState();
    if (parts_.extensions.reconnect) attachReconnection();
    if (parts_.alarms.configured()) attachDurationAlarms();
    if (parts_.extensions.history) attachHistory();
    setUpGridExtras();
    if (parts_.extensions.fitGrid) viewOptions_.setGridFitted(true);
    showTilesAsAsked();
    std::function<std::string()> dayJson;
    if (history_) dayJson = [this] { return history_->dayJson(); };
    showWallboardStart(
        startWallboard(dialog_, {parts_.extensions, shownGrid_, parts_.table, parts_.renderer,
                                 parts_.counters, parts_.linkState, clock_, dayJson}));
}

void BoardCore::start() {
    parts_.link.OnStart();
}

void BoardCore::exit() {
    parts_.link.closeForExit();
}

void BoardCore::refresh() {
    parts_.rows.refreshAgentRows();
    queueView_.refresh();
    if (history_) history_->tick();
}

void BoardCore::checkBoxClicked(LayoutCheckBox box, bool checked) {
    BoardSettings& settings = parts_.settings;
    switch (box) {
        case LayoutCheckBox::HideLoggedOut:
            settings.hideLoggedOut = checked ? 1 : 0;
            parts_.rows.refreshAgentRows();
            grid_.sorting().showTopOfOrder();
            break;
        case LayoutCheckBox::ShowHeldTime:
            settings.showHeldTime = checked ? 1 : 0;
            break;
        case LayoutCheckBox::DisableRedrawSaveMode:
            settings.redrawSaveMode = checked ? 0 : 1;
            break;
    }
}

void BoardCore::handOver(char* block, int32_t kind) {
    parts_.link.OnAgentMsg(block, kind);
}

void BoardCore::writeConnectionBoxes() {
    char number[16];
    const BoardSettings& settings = parts_.settings;
    linkWindow_.writeBox(ConnectBox::Host, settings.host.c_str());
    std::snprintf(number, sizeof number, "%d", static_cast<int>(settings.port));
    linkWindow_.writeBox(ConnectBox::Port, number);
    std::snprintf(number, sizeof number, "%d", static_cast<int>(settings.refreshSeconds));
    linkWindow_.writeBox(ConnectBox::Refresh, number);
}

// The indicator over the dimmed grid, and the status line announced as a status.
void BoardCore::attachLinkState() {
    exposeAsStatus(statusLine_);
    indicator_ =
        new LinkStateIndicator(dialog_, DialogUnits(dialog_.font()), parts_.linkState, grid_);
    parts_.linkState.setView(indicator_);
}

// -reconnect: the link starts again by itself after a loss, on a timer of the window's.
void BoardCore::attachReconnection() {
    // The timer belongs to the window, which outlives the core.
    auto* timer = new ReconnectTimer(dialog_, [this] { reconnection_->timerFired(); });
    reconnection_.emplace(parts_.link, *timer, parts_.linkState);
}

// Only with alarm= lines in the options file: without them the window stays as it was.
void BoardCore::attachDurationAlarms() {
    auto* alarmSignals = new AlarmSignals(dialog_, grid_, parts_.alarms);
    alarmSignals->acknowledgeOn(*tiles_);
    parts_.alarms.setView(alarmSignals);
}

// -history: every applied agent message and every change of the link kept in a file, and
// the day's totals in the context menu; Enter or a double-click on a row or tile opens the
// agent's day.
void BoardCore::attachHistory() {
    history_ = startHistory({dialog_, parts_.link, messages_, parts_.log, parts_.settings,
                             parts_.tables, grid_.serverText()});
    if (!history_) return;
    new AgentDayOpener(grid_, *tiles_, [history = history_.get()](const char* agentId) {
        history->openAgentDay(agentId);
    });
}

void BoardCore::setUpGridExtras() {
    // Supervisors act on the duration: its text is never cut short.
    grid_.keepColumnWhole(kColumnDuration);
    grid_.sorting().setSortKey(kColumnDuration, readDuration);
    grid_.findBar().setColumns({kColumnId, kColumnName, kColumnExtension});
    tiles_->setStateColours(parts_.settings.colors != 0);
}

// -tiles: every agent at once, so the tiles have the whole window.
void BoardCore::showTilesAsAsked() {
    if (!parts_.extensions.tiles) return;
    viewOptions_.setGridFitted(true);
    viewOptions_.setTilesShown(true);
}

// Where the supervisor looks, without a box: a refusal on the status line until the link
// writes there, and either outcome in the link state's tooltip and the debug log.
void BoardCore::showWallboardStart(const WallboardStart& start) {
    if (start.line.empty()) return;
    if (parts_.settings.debug) parts_.log.writeDebugLog(start.line.c_str());
    indicator_->setWallboardLine(QString::fromStdString(start.line));
    if (start.refused) statusLine_.setText(QString::fromStdString(start.line));
}
