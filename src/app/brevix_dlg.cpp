// SPDX-License-Identifier: MIT
#include "app/brevix_dlg.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QString>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "app/about_dlg.h"
#include "app/accessibility/accessible_siblings.h"
#include "app/agent_msg_event.h"
#include "app/alarm_signals.h"
#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/dialog_units.h"
#include "app/grid/find_bar.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/screen_area.h"
#include "app/grid/shown_rows_text.h"
#include "app/grid/sort_menu.h"
#include "app/grid/state_counters_strip.h"
#include "app/grid_fit.h"
#include "app/hand_over_batches.h"
#include "app/link_state_indicator.h"
#include "app/link_state_shell.h"
#include "app/program_icon.h"
#include "app/program_references.h"
#include "app/system_menu.h"
#include "app/wallboard_start.h"
#include "board/agent_columns.h"
#include "board/duration_text.h"

namespace {

constexpr const char* kTitle = "Brevix v1.0.0.1 (www.brevix.example)";
constexpr const char* kMessageBoxTitle = "Brevix";
constexpr const char* kAboutEntry = "&About Brevix...";
constexpr const char* kExitQuestion = "Are you sure to exit now?";
constexpr int kWidthUnits = 389;
constexpr int kHeightUnits = 378;
// The grid's distance from the window's right and bottom edges in the template.
constexpr int kGridRightMarginUnits = 2;
constexpr int kGridBottomMarginUnits = 5;

// The window's controls in template order, which is also the tab order.
constexpr ControlTemplate kControls[] = {
    {ControlKind::DefaultButton, kIdStart, "Start", {240, 5, 50, 16}},
    {ControlKind::Button, kIdExit, "Exit", {318, 5, 50, 16}},
    {ControlKind::CentredText, kNoControlId, "host", {8, 8, 23, 8}},
    {ControlKind::CentredText, kNoControlId, "port", {133, 8, 28, 8}},
    {ControlKind::Edit, kIdHostBox, nullptr, {30, 6, 93, 13}, "host"},
    {ControlKind::DigitsEdit, kIdPortBox, nullptr, {158, 6, 43, 13}, "port"},
    {ControlKind::CentredText, kNoControlId, "duration timer", {108, 24, 49, 8}},
    {ControlKind::DigitsEdit, kIdRefreshBox, nullptr, {158, 22, 43, 13}, "duration timer"},
    {ControlKind::Edit, kIdStatusLine, nullptr, {9, 50, 375, 14}, "status line"},
    {ControlKind::CheckBox, kIdHideLoggedOut, "Hide logged-out", {9, 38, 67, 12}},
    {ControlKind::Hosted, kIdGrid, nullptr, {5, 67, 382, 306}, "agent grid"},
    {ControlKind::CentredText, kNoControlId, "select queue(s)", {263, 37, 49, 9}},
    {ControlKind::Edit, kIdQueueFilterBox, nullptr, {313, 34, 72, 14}, "select queue(s)"},
    {ControlKind::CheckBox, kIdShowHeldTime, "Show held time", {83, 40, 66, 8}},
    {ControlKind::CheckBox, kIdDisableRedrawSaveMode, "Disabe redraw save mode", {156, 39, 96, 11}},
};

QString fromProgramText(const char* text) {
    return QString::fromLatin1(text);
}

}  // namespace

CBrevixDlg::CBrevixDlg(int argc, const char* const* argv, const Clock& clock)
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      grid_(new CMsflexgrid1()),  // adopted at its place in the template
      wallboardGrid_(*grid_),
      core_({wallboardGrid_, *this, *this, *this, *this}, clock),
      refreshTimer_(this),
      outerSize_(*this),
      handOvers_(new HandOverBatches(*this)) {
    buildControls();
    bindControls();
    connectCommands();
    OnInitDialog(argc, argv, clock);
}

CBrevixDlg::~CBrevixDlg() {
    if (programReferences().mainWindow == this) programReferences() = {};
}

GridView& CBrevixDlg::grid() {
    return *grid_;
}

void CBrevixDlg::buildControls() {
    setWindowTitle(fromProgramText(kTitle));
    setFont(dialogFont());
    DialogUnits units(font());
    const QSize templateSize(units.toPixelsX(kWidthUnits), units.toPixelsY(kHeightUnits));
    // At a large scaling the template can be bigger than the screen: it never starts so.
    resize(fitToScreens(templateSize.width(), templateSize.height()));
    buildDialogControls(*this, units, kControls, grid_);
    gridFit_ = new GridFit(*this, *grid_, templateSize, units.toPixelsX(kGridRightMarginUnits),
                           units.toPixelsY(kGridBottomMarginUnits));
    counters_ = new StateCountersStrip(*grid_, core_.counters);
    connect(gridFit_->action(), &QAction::toggled, counters_, &StateCountersStrip::followGridFit);
    // The table's accessible lists only its cells: screen readers find these after it.
    listBesideForAccessibility(*grid_, {&grid_->findBar(), counters_});
}

void CBrevixDlg::bindControls() {
    startButton_ = findControl<QPushButton>(*this, kIdStart);
    exitButton_ = findControl<QPushButton>(*this, kIdExit);
    hostBox_ = findControl<QLineEdit>(*this, kIdHostBox);
    portBox_ = findControl<QLineEdit>(*this, kIdPortBox);
    refreshBox_ = findControl<QLineEdit>(*this, kIdRefreshBox);
    statusLine_ = findControl<QLineEdit>(*this, kIdStatusLine);
    hideLoggedOut_ = findControl<QCheckBox>(*this, kIdHideLoggedOut);
    queueFilterBox_ = findControl<QLineEdit>(*this, kIdQueueFilterBox);
    showHeldTime_ = findControl<QCheckBox>(*this, kIdShowHeldTime);
    disableRedrawSaveMode_ = findControl<QCheckBox>(*this, kIdDisableRedrawSaveMode);
}

void CBrevixDlg::connectCommands() {
    connect(startButton_, &QPushButton::clicked, this, [this] { core_.link.OnStart(); });
    connect(exitButton_, &QPushButton::clicked, this, &CBrevixDlg::reject);
    // Every change of a box's state is a click to the program: the mouse, the space bar, an
    // accessibility client's Toggle (which changes the state without a click) and the
    // program's own setChecked all come through toggled, once per change.
    for (LayoutCheckBox box : {LayoutCheckBox::HideLoggedOut, LayoutCheckBox::ShowHeldTime,
                               LayoutCheckBox::DisableRedrawSaveMode}) {
        connect(checkBox(box), &QCheckBox::toggled, this, [this, box] { OnCheckBox(box); });
    }
    refreshTimer_.setObjectName(QStringLiteral("refreshTimer"));
    // The queue box is read at each refresh: the one after an edit shows the new top.
    connect(queueFilterBox_, &QLineEdit::textChanged, this, [this] { filterEdited_ = true; });
    connect(&refreshTimer_, &QTimer::timeout, this, [this] {
        core_.rows.refreshAgentRows();
        if (std::exchange(filterEdited_, false)) grid_->sorting().showTopOfOrder();
    });
}

// The About entry is offered in the window's context menu, last after a separator, and on F1,
// on every window system; on Windows it is in the system menu as well. The board's own
// commands come before it.
void CBrevixDlg::addContextMenu() {
    auto* find = new QAction(QStringLiteral("Find agent..."), this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] { grid_->findBar().open(); });
    addAction(find);
    auto* exportCsv = new QAction(QStringLiteral("Export CSV..."), this);
    connect(exportCsv, &QAction::triggered, this, &CBrevixDlg::OnExportCsv);
    addAction(exportCsv);
    addAction((new SortMenu(*grid_, this))->menuAction());
    addAction(gridFit_->action());
    addAction(counters_->action());
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* about = new QAction(fromProgramText(kAboutEntry), this);
    about->setShortcut(QKeySequence(Qt::Key_F1));
    connect(about, &QAction::triggered, this, &CBrevixDlg::OnAbout);
    addAction(separator);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CBrevixDlg::OnInitDialog(int argc, const char* const* argv, const Clock& clock) {
    appendAboutToSystemMenu(*this, kAboutEntry);
    addContextMenu();
    setWindowIcon(programIcon());
    programReferences() = {this, grid_};
    core_.initialise(argc, argv, *this);
    attachLinkState(*this, core_, *grid_, *statusLine_);
    attachDurationAlarms(*this, *grid_, core_.alarms);
    // Supervisors act on the duration: its text is never cut short.
    grid_->keepColumnWhole(kColumnDuration);
    grid_->sorting().setSortKey(kColumnDuration, readDuration);
    grid_->findBar().setColumns({kColumnId, kColumnName, kColumnExtension});
    if (core_.settings.fitGrid) gridFit_->setFitted(true);
    showWallboardStart(startWallboard(*this, core_, wallboardGrid_, clock));
}

// Where the supervisor looks, without a box: a refusal on the status line until the link
// writes there, and either outcome in the link state's tooltip and the debug log.
void CBrevixDlg::showWallboardStart(const WallboardStart& start) {
    if (start.line.empty()) return;
    if (core_.settings.debug) core_.log.writeDebugLog(start.line.c_str());
    // Not a Q_OBJECT of its own: found by its name, known by its type.
    auto* indicator = dynamic_cast<LinkStateIndicator*>(
        findChild<QLabel*>(QStringLiteral("linkState"), Qt::FindDirectChildrenOnly));
    if (indicator != nullptr) {
        indicator->setWallboardLine(QString::fromStdString(start.line));
    }
    if (start.refused) statusLine_->setText(QString::fromStdString(start.line));
}

void CBrevixDlg::OnCheckBox(LayoutCheckBox box) {
    int32_t checked = checkBox(box)->isChecked() ? 1 : 0;
    switch (box) {
        case LayoutCheckBox::HideLoggedOut:
            core_.settings.hideLoggedOut = checked;
            core_.rows.refreshAgentRows();
            grid_->sorting().showTopOfOrder();
            break;
        case LayoutCheckBox::ShowHeldTime:
            core_.settings.showHeldTime = checked;
            break;
        case LayoutCheckBox::DisableRedrawSaveMode:
            core_.settings.redrawSaveMode = 1 - checked;
            break;
    }
}

void CBrevixDlg::OnExportCsv() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export CSV"), QStringLiteral("agents.csv"),
        QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty()) return;
    if (!exportShownRows(path)) {
        const QByteArray text = ("ERROR: cannot write " + path).toLocal8Bit();
        showMessage(text.constData());
    }
}

bool CBrevixDlg::exportShownRows(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(
        csvOfShownRows(*grid_->model(), kColumnDuration, QStringLiteral("Duration seconds")));
    return file.commit();
}

void CBrevixDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CBrevixDlg::reject() {
    if (!askYesNo(kExitQuestion)) return;
    core_.link.closeForExit();
    QDialog::reject();
}

bool CBrevixDlg::event(QEvent* event) {
    markTakenOver(event);
    if (event->type() != AgentMsgEvent::kType) return QDialog::event(event);
    // An event of the same number from elsewhere is not ours to take apart.
    if (auto* message = dynamic_cast<AgentMsgEvent*>(event)) {
        handOvers_->handled(*message);
        int32_t kind = message->kind();
        core_.link.OnAgentMsg(message->release(), kind);
    }
    return true;
}

void CBrevixDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    outerSize_.windowShown();
}

void CBrevixDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    gridFit_->windowResized();
}

bool CBrevixDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (!choosesSystemMenuAbout(eventType, message))
        return QDialog::nativeEvent(eventType, message, result);
    OnAbout();
    *result = 0;
    return true;
}

bool CBrevixDlg::postAgentMsg(char* block, int32_t kind, HandOverPlace& place) {
    // Runs on the reader thread, where a failed allocation must not end the program: it is a
    // post that did not happen, and the block and the place (only bound here, moved by the
    // event's constructor) stay the reader's.
    auto* event = new (std::nothrow) AgentMsgEvent(block, kind, std::move(place));
    if (event == nullptr) return false;
    handOvers_->post(event);
    return true;
}

void CBrevixDlg::setStatusLine(const char* text) {
    statusLine_->setText(grid_->serverText().toDisplay(text));
}

void CBrevixDlg::showMessage(const char* text) {
    QMessageBox box(QMessageBox::Warning, fromProgramText(kMessageBoxTitle),
                    grid_->serverText().toDisplay(text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool CBrevixDlg::askYesNo(const char* question) {
    QMessageBox box(QMessageBox::Question, fromProgramText(kMessageBoxTitle),
                    fromProgramText(question), QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() != QMessageBox::No;
}

void CBrevixDlg::readBox(ConnectBox box, char* out, std::size_t capacity) const {
    grid_->serverText().toBytes(connectBox(box)->text(), out, capacity);
}

void CBrevixDlg::writeBox(ConnectBox box, const char* text) {
    connectBox(box)->setText(grid_->serverText().toDisplay(text));
}

void CBrevixDlg::setConnectControlsEnabled(bool enabled) {
    QWidget* const controls[] = {startButton_, hostBox_, portBox_, refreshBox_};
    for (QWidget* control : controls) control->setEnabled(enabled);
}

void CBrevixDlg::startRefreshTimer(int32_t milliseconds) {
    refreshTimer_.start(milliseconds);
}

void CBrevixDlg::stopRefreshTimer() {
    refreshTimer_.stop();
}

// The work runs on a thread of its own while this thread goes on with everything but the
// user's input, as a modal box would. The worker only sets a flag and wakes the event loop,
// so nothing of Qt's passes between the threads. Every hand-over already queued is handled
// at least once through the loop, before the caller goes on.
void CBrevixDlg::runWhileWaiting(const std::function<void()>& work) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    std::atomic<bool> done{false};
    std::thread worker;
    if (dispatcher != nullptr) {
        try {
            worker = std::thread([&work, &done, dispatcher] {
                work();
                done = true;
                dispatcher->wakeUp();
            });
        } catch (const std::system_error&) {  // no thread to spare
        }
    }
    if (!worker.joinable()) {  // no loop to keep running or no thread: wait the old way
        work();
        return;
    }
    // The window takes input as usual meanwhile: a second Start does nothing, and Exit gives
    // the attempt up at once.
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } while (!done);
    worker.join();
}

GridView::PixelSize CBrevixDlg::getMainWindowSize() const {
    const QSize outer = outerSize_.outerSize();
    return {outer.width(), outer.height()};
}

void CBrevixDlg::setMainWindowSize(int32_t width, int32_t height) {
    outerSize_.setOuterSize(width, height);
}

bool CBrevixDlg::isChecked(LayoutCheckBox box) const {
    return checkBox(box)->isChecked();
}

// A changed state runs the handler through toggled; an unchanged one emits nothing, yet the
// restore still owes the box its action.
void CBrevixDlg::setCheckedAndClick(LayoutCheckBox box, bool checked) {
    QCheckBox* control = checkBox(box);
    if (control->isChecked() == checked)
        OnCheckBox(box);
    else
        control->setChecked(checked);
}

void CBrevixDlg::readQueueFilter(char* out, std::size_t capacity) const {
    // Agent placements read the box: the conversion allocates nothing.
    grid_->serverText().toBytes(queueFilterBox_->text(), out, capacity);
}

bool CBrevixDlg::isGridFitted() const {
    return gridFit_->isFitted();
}

void CBrevixDlg::setGridFitted(bool fitted) {
    gridFit_->setFitted(fitted);
}

bool CBrevixDlg::areStateCountersShown() const {
    return counters_->isShown();
}

void CBrevixDlg::setStateCountersShown(bool shown) {
    counters_->setShown(shown);
}

int32_t CBrevixDlg::shownSortColumn(bool& descending) const {
    descending = grid_->sorting().order() == Qt::DescendingOrder;
    return grid_->sorting().column();
}

void CBrevixDlg::setShownSort(int32_t column, bool descending) {
    if (column < 0 || column >= grid_->getColumnCount()) return;
    grid_->sorting().sortBy(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CBrevixDlg::holdLayoutWork(bool held) {
    grid_->holdLayoutWork(held);
}

void CBrevixDlg::setQueueFilter(const char* text) {
    queueFilterBox_->setText(grid_->serverText().toDisplay(text));
}

QLineEdit* CBrevixDlg::connectBox(ConnectBox box) const {
    switch (box) {
        case ConnectBox::Host:
            return hostBox_;
        case ConnectBox::Port:
            return portBox_;
        case ConnectBox::Refresh:
            return refreshBox_;
    }
    return nullptr;
}

QCheckBox* CBrevixDlg::checkBox(LayoutCheckBox box) const {
    switch (box) {
        case LayoutCheckBox::HideLoggedOut:
            return hideLoggedOut_;
        case LayoutCheckBox::ShowHeldTime:
            return showHeldTime_;
        case LayoutCheckBox::DisableRedrawSaveMode:
            return disableRedrawSaveMode_;
    }
    return nullptr;
}
