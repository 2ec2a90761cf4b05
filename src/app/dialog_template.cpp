// SPDX-License-Identifier: MIT
#include "app/dialog_template.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

#include "app/digits_only_filter.h"
#include "app/program_icon.h"

namespace {

// The size a template's icon control takes, whatever the dialog units.
constexpr int kIconPixels = 32;

// The template's text is read as Latin-1, one byte to each character.
QString caption(const ControlTemplate& control) {
    return QString::fromLatin1(control.text);
}

QWidget* makeButton(QWidget& dialog, const ControlTemplate& control) {
    auto* button = new QPushButton(caption(control), &dialog);
    // Only a DefaultButton control becomes the dialog's default button; a plain Button never does.
    button->setDefault(control.kind == ControlKind::DefaultButton);
    return button;
}

QWidget* makeText(QWidget& dialog, const ControlTemplate& control) {
    auto* label = new QLabel(caption(control), &dialog);
    // Texts such as "<host> = ..." are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    // A CentredText control is centred across its rectangle and any other text starts at the left;
    // both keep to the top.
    label->setAlignment(
        (control.kind == ControlKind::CentredText ? Qt::AlignHCenter : Qt::AlignLeft) |
        Qt::AlignTop);
    return label;
}

QWidget* makeEdit(QWidget& dialog, const ControlTemplate& control) {
    auto* edit = new QLineEdit(&dialog);
    // Only a DigitsEdit gets the digits filter and validator; a plain Edit takes any text.
    if (control.kind == ControlKind::DigitsEdit) acceptDigitsOnly(*edit);
    return edit;
}

QWidget* makeIcon(QWidget& dialog) {
    auto* label = new QLabel(&dialog);
    // Painted in the screen's own pixels, so a scaled screen shows it sharp.
    label->setPixmap(
        programIcon().pixmap(QSize(kIconPixels, kIconPixels), dialog.devicePixelRatioF()));
    return label;
}

// Every widget made here is a child of the dialog. For a Hosted control the caller's widget is
// returned, and when that is null the control is skipped. A kind outside the listed cases also
// gives null.
QWidget* makeControl(QWidget& dialog, const ControlTemplate& control, QWidget* hosted) {
    switch (control.kind) {
        case ControlKind::DefaultButton:
        case ControlKind::Button:
            return makeButton(dialog, control);
        case ControlKind::CentredText:
        case ControlKind::Text:
            return makeText(dialog, control);
        case ControlKind::Edit:
        case ControlKind::DigitsEdit:
            return makeEdit(dialog, control);
        case ControlKind::CheckBox:
            return new QCheckBox(caption(control), &dialog);
        case ControlKind::GroupBox:
            return new QGroupBox(caption(control), &dialog);
        case ControlKind::Icon:
            return makeIcon(dialog);
        case ControlKind::Hosted:
            // Adopted here so that it stands in template order, for tabbing and stacking.
            if (hosted != nullptr) hosted->setParent(&dialog);
            return hosted;
    }
    return nullptr;
}

QRect placement(const ControlTemplate& control, const DialogUnits& units) {
    // An icon takes only its position from the template and keeps its fixed pixel size. Any other
    // control converts all four values, so with a horizontal base of 7 an x of 10 units becomes 10
    // * 7 / 4 = 17.5, rounded to 18 pixels.
    if (control.kind != ControlKind::Icon) return units.toPixels(control.units);
    return {units.toPixelsX(control.units.x()), units.toPixelsY(control.units.y()), kIconPixels,
            kIconPixels};
}

}  // namespace

void buildDialogControls(QWidget& dialog, const DialogUnits& units,
                         std::span<const ControlTemplate> controls, QWidget* hosted) {
    // Widgets are made in the template's order, which sets their order among the dialog's
    // children.
    for (const ControlTemplate& control : controls) {
        QWidget* widget = makeControl(dialog, control, hosted);
        if (widget == nullptr) continue;
        // The id set here is what findControl matches on later.
        widget->setProperty(kControlIdProperty, control.id);
        widget->setGeometry(placement(control, units));
        // The accessible name falls back to the caption, and when both are null no name is set.
        const char* name =
            control.accessibleName != nullptr ? control.accessibleName : control.text;
        if (name != nullptr) widget->setAccessibleName(QString::fromLatin1(name));
    }
}

QWidget* findControl(const QWidget& dialog, int id) {
    // Only direct children are searched, so a widget placed inside another child is not found.
    // With duplicate ids, the first child in child order wins, and children without the property
    // are passed over.
    const QList<QWidget*> children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        QVariant value = child->property(kControlIdProperty);
        if (value.isValid() && value.toInt() == id) return child;
    }
    return nullptr;
}
