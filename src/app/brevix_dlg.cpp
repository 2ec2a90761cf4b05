// SPDX-License-Identifier: MIT
#include "app/brevix_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QString>
#include <new>
#include <utility>

#include "app/about_dlg.h"
#include "app/agent_msg_event.h"
#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/dialog_units.h"
#include "app/grid/find_bar.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/screen_area.h"
#include "app/grid/shown_rows_text.h"
#include "app/grid/sort_menu.h"
#include "app/grid_fit.h"
#include "app/hand_over_batches.h"
#include "app/program_icon.h"
#include "app/program_references.h"
#include "app/system_menu.h"
#include "board/agent_columns.h"

namespace {

constexpr const char* kTitle = "Brevix v1.0.0.1 (www.brevix.example)";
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
      grid_(new CMsflexgrid1()),
      controls_(buildControls()),
      refreshTimer_(this),
      outerSize_(*this),
      messages_(*this, *controls_.statusLine, *grid_),
      connection_({*controls_.start, *controls_.host, *controls_.port, *controls_.refresh},
                  refreshTimer_, *grid_),
      core_({*this, *grid_, *controls_.statusLine, *controls_.gridFit, messages_, connection_,
             *this, *this},
            clock),
      handOvers_(new HandOverBatches(*this)) {
    connectCommands();
    OnInitDialog(argc, argv);
}

CBrevixDlg::~CBrevixDlg() {
    if (programReferences().mainWindow == this) programReferences() = {};
}

GridView& CBrevixDlg::grid() {
    return *grid_;
}

// Runs while the window's members are made: it needs only the dialog and the grid.
CBrevixDlg::Controls CBrevixDlg::buildControls() {
    setWindowTitle(fromProgramText(kTitle));
    setFont(dialogFont());
    DialogUnits units(font());
    const QSize templateSize(units.toPixelsX(kWidthUnits), units.toPixelsY(kHeightUnits));
    // At a large scaling the template can be bigger than the screen: it never starts so.
    resize(fitToScreens(templateSize.width(), templateSize.height()));
    buildDialogControls(*this, units, kControls, grid_);
    return {findControl<QPushButton>(*this, kIdStart),
            findControl<QPushButton>(*this, kIdExit),
            findControl<QLineEdit>(*this, kIdHostBox),
            findControl<QLineEdit>(*this, kIdPortBox),
            findControl<QLineEdit>(*this, kIdRefreshBox),
            findControl<QLineEdit>(*this, kIdStatusLine),
            findControl<QLineEdit>(*this, kIdQueueFilterBox),
            findControl<QCheckBox>(*this, kIdHideLoggedOut),
            findControl<QCheckBox>(*this, kIdShowHeldTime),
            findControl<QCheckBox>(*this, kIdDisableRedrawSaveMode),
            new GridFit(*this, *grid_, templateSize, units.toPixelsX(kGridRightMarginUnits),
                        units.toPixelsY(kGridBottomMarginUnits))};
}

void CBrevixDlg::connectCommands() {
    connect(controls_.start, &QPushButton::clicked, this, [this] { core_.start(); });
    connect(controls_.exit, &QPushButton::clicked, this, &CBrevixDlg::reject);
    // Every change of a box's state is a click to the program: the mouse, the space bar, an
    // accessibility client's Toggle (which changes the state without a click) and the
    // program's own setChecked all come through toggled, once per change.
    for (LayoutCheckBox box : {LayoutCheckBox::HideLoggedOut, LayoutCheckBox::ShowHeldTime,
                               LayoutCheckBox::DisableRedrawSaveMode}) {
        connect(checkBox(box), &QCheckBox::toggled, this, [this, box] { OnCheckBox(box); });
    }
    refreshTimer_.setObjectName(QStringLiteral("refreshTimer"));
    // The queue box is read at each refresh: the one after an edit shows the new top.
    connect(controls_.queueFilter, &QLineEdit::textChanged, this, [this] { filterEdited_ = true; });
    connect(&refreshTimer_, &QTimer::timeout, this, [this] {
        core_.refresh();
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
    addAction(controls_.gridFit->action());
    addAction(core_.viewOptions().countersAction());
    addAction(core_.viewOptions().tilesAction());
    addAction(core_.queueView().panelAction());
    addAction(core_.queueView().besideAction());
    addAction(core_.queueView().sortAction());
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* about = new QAction(fromProgramText(kAboutEntry), this);
    about->setShortcut(QKeySequence(Qt::Key_F1));
    connect(about, &QAction::triggered, this, &CBrevixDlg::OnAbout);
    addAction(separator);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CBrevixDlg::OnInitDialog(int argc, const char* const* argv) {
    appendAboutToSystemMenu(*this, kAboutEntry);
    addContextMenu();
    setWindowIcon(programIcon());
    programReferences() = {this, grid_};
    core_.initialise(argc, argv, *this);
}

void CBrevixDlg::OnCheckBox(LayoutCheckBox box) {
    core_.checkBoxClicked(box, checkBox(box)->isChecked());
}

void CBrevixDlg::OnExportCsv() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export CSV"), QStringLiteral("agents.csv"),
        QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty()) return;
    if (!exportShownRows(path)) {
        const QByteArray text = ("ERROR: cannot write " + path).toLocal8Bit();
        messages_.showMessage(text.constData());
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
    if (!messages_.askYesNo(kExitQuestion)) return;
    core_.exit();
    QDialog::reject();
}

bool CBrevixDlg::event(QEvent* event) {
    markTakenOver(event);
    if (event->type() != AgentMsgEvent::kType) return QDialog::event(event);
    // An event of the same number from elsewhere is not ours to take apart.
    if (auto* message = dynamic_cast<AgentMsgEvent*>(event)) {
        handOvers_->handled(*message);
        int32_t kind = message->kind();
        core_.handOver(message->release(), kind);
    }
    return true;
}

void CBrevixDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    outerSize_.windowShown();
}

void CBrevixDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    controls_.gridFit->windowResized();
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
    grid_->serverText().toBytes(controls_.queueFilter->text(), out, capacity);
}

void CBrevixDlg::holdLayoutWork(bool held) {
    grid_->holdLayoutWork(held);
}

void CBrevixDlg::setQueueFilter(const char* text) {
    controls_.queueFilter->setText(grid_->serverText().toDisplay(text));
}

QCheckBox* CBrevixDlg::checkBox(LayoutCheckBox box) const {
    switch (box) {
        case LayoutCheckBox::HideLoggedOut:
            return controls_.hideLoggedOut;
        case LayoutCheckBox::ShowHeldTime:
            return controls_.showHeldTime;
        case LayoutCheckBox::DisableRedrawSaveMode:
            return controls_.disableRedrawSaveMode;
    }
    return nullptr;
}
