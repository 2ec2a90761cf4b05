// SPDX-License-Identifier: MIT
#include "app/window_messages.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include "app/grid/msflexgrid1.h"

namespace {
constexpr const char* kMessageBoxTitle = "Brevix";
}  // namespace

// Server text goes through the grid's server-text conversion before it is shown, the same
// conversion showMessage uses.
void WindowMessages::setStatusLine(const char* text) {
    statusLine_.setText(grid_.serverText().toDisplay(text));
}

// Modal: it blocks until OK is pressed. Plain text format shows any markup in the server's text
// literally.
void WindowMessages::showMessage(const char* text) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kMessageBoxTitle),
                    grid_.serverText().toDisplay(text), QMessageBox::Ok, &window_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The question is read as Latin-1, not through the server-text conversion. No is the default
// button, and any result other than No counts as yes.
bool WindowMessages::askYesNo(const char* question) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kMessageBoxTitle),
                    QString::fromLatin1(question), QMessageBox::Yes | QMessageBox::No, &window_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() != QMessageBox::No;
}
