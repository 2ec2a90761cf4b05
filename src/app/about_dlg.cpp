// SPDX-License-Identifier: MIT
#include "app/about_dlg.h"

#include <QPushButton>

#include "app/brevix_dlg.h"
#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/dialog_units.h"
#include "app/grid_steps.h"
#include "app/program_references.h"
#include "app/usage_lines.h"

namespace {

// Sizes in dialog units, turned into pixels by DialogUnits from the dialog's font, so the box and
// its controls grow and shrink with that font.
constexpr int kAboutWidthUnits = 334;
constexpr int kAboutHeightUnits = 268;
constexpr int kUsageLineWidth = 280;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 14;
constexpr int kButtonRow = 214;

// Each entry gives kind, control id, text and a rectangle {x, y, width, height} in dialog units;
// the icon's last field names its image. The usage texts are taken from kUsageLines by index 0 to
// 13, so that table needs at least fourteen entries. The ids here are the ones findControl looks
// up later, so an id dropped from this table leaves its lookup without a control.
constexpr ControlTemplate kAboutControls[] = {
    {ControlKind::Icon, kNoControlId, nullptr, {12, 13, 0, 0}, "Brevix"},
    {ControlKind::Text, kNoControlId, "Brevix Version 1.0", {50, 10, 119, 8}},
    {ControlKind::DefaultButton, kIdOk, "OK", {263, 4, 50, 16}},
    {ControlKind::Text, kNoControlId, kUsageLines[0].text, {13, 54, 300, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[1].text, {36, 67, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[2].text, {36, 77, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[3].text, {36, 87, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[4].text, {36, 97, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[5].text, {36, 107, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[6].text, {36, 116, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[7].text, {14, 127, 300, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[8].text, {34, 137, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[9].text, {34, 147, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[10].text, {34, 157, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[11].text, {34, 167, kUsageLineWidth, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[12].text, {45, 177, 270, 8}},
    {ControlKind::Text, kNoControlId, kUsageLines[13].text, {45, 186, 270, 8}},
    {ControlKind::GroupBox, kNoControlId, "Agent table size controls", {20, 202, 178, 32}},
    {ControlKind::Button, kIdHeightPlus, "Height+", {26, kButtonRow, kButtonWidth, kButtonHeight}},
    {ControlKind::Button, kIdHeightMinus, "Height-", {68, kButtonRow, kButtonWidth, kButtonHeight}},
    {ControlKind::Button, kIdWidthPlus, "Width+", {110, kButtonRow, kButtonWidth, kButtonHeight}},
    {ControlKind::Button, kIdWidthMinus, "Width-", {152, kButtonRow, kButtonWidth, kButtonHeight}},
    {ControlKind::GroupBox, kNoControlId, "Font size controls", {206, 202, 92, 32}},
    {ControlKind::Button,
     kIdFontSizePlus,
     "FontSize+",
     {211, kButtonRow, kButtonWidth, kButtonHeight}},
    {ControlKind::Button,
     kIdFontSizeMinus,
     "FontSize-",
     {253, kButtonRow, kButtonWidth, kButtonHeight}},
    {ControlKind::Button, kIdSave, "Save", {202, 241, 42, 17}},
    {ControlKind::Button, kIdRestore, "Restore", {256, 241, 42, 17}},
};

// Ties a size or font button's id to the grid step its click applies.
struct StepButton {
    int id;
    GridStep step;
};

// The six step buttons; OK, Save and Restore are connected one by one in connectButtons.
constexpr StepButton kStepButtons[] = {
    {kIdHeightPlus, GridStep::HeightPlus},     {kIdHeightMinus, GridStep::HeightMinus},
    {kIdWidthPlus, GridStep::WidthPlus},       {kIdWidthMinus, GridStep::WidthMinus},
    {kIdFontSizePlus, GridStep::FontSizePlus}, {kIdFontSizeMinus, GridStep::FontSizeMinus},
};

// Applies the step to whatever grid programReferences holds at click time; with no grid registered
// the click does nothing.
void stepMainGrid(GridStep step) {
    if (GridView* grid = programReferences().grid) applyGridStep(*grid, step);
}

// Resolved at each click, so Save and Restore act on the main window registered then, and do
// nothing when there is none.
LayoutFile* mainLayoutFile() {
    CBrevixDlg* window = programReferences().mainWindow;
    return window != nullptr ? &window->core().layout() : nullptr;
}

}  // namespace

// The font is set before DialogUnits reads it, so the fixed size and every control rectangle
// follow that font. The controls must exist before connectButtons and the tooltip step look them
// up by id.
CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("About Brevix"));
    setFont(dialogFont());
    DialogUnits units(font());
    setFixedSize(units.toPixelsX(kAboutWidthUnits), units.toPixelsY(kAboutHeightUnits));
    buildDialogControls(*this, units, kAboutControls);
    connectButtons();
    explainSizeButtonsWhenFitted();
}

// A grid fitted to the window takes its size from the window: the size buttons do nothing.
void CAboutDlg::explainSizeButtonsWhenFitted() {
    // Read once, here, so the tooltips match whether the grid was fitted when the dialog was
    // built.
    CBrevixDlg* window = programReferences().mainWindow;
    if (window == nullptr || !window->viewOptions().isGridFitted()) return;
    // Only the four size buttons get the note; the font buttons are left without it.
    for (int id : {kIdHeightPlus, kIdHeightMinus, kIdWidthPlus, kIdWidthMinus}) {
        findControl<QPushButton>(*this, id)->setToolTip(QStringLiteral(
            "The grid fits the window (Fit grid to window): its size follows the window's."));
    }
}

void CAboutDlg::connectButtons() {
    connect(findControl<QPushButton>(*this, kIdOk), &QPushButton::clicked, this, &QDialog::accept);
    for (const StepButton& button : kStepButtons) {
        // The step is captured by value, so each lambda keeps its own step after the loop ends;
        // passing this as context drops the connection when the dialog goes.
        connect(findControl<QPushButton>(*this, button.id), &QPushButton::clicked, this,
                [step = button.step] { stepMainGrid(step); });
    }
    connect(findControl<QPushButton>(*this, kIdSave), &QPushButton::clicked, this, [] {
        // confirmAndSave is left to ask the user before anything is written.
        if (LayoutFile* layout = mainLayoutFile()) layout->confirmAndSave();
    });
    connect(findControl<QPushButton>(*this, kIdRestore), &QPushButton::clicked, this, [] {
        // Restore goes through confirmAndRestore in the same way, on the layout found at the time
        // of the click.
        if (LayoutFile* layout = mainLayoutFile()) layout->confirmAndRestore();
    });
}
