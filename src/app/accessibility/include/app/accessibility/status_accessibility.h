// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

// Makes `widget` a status for screen readers: it is announced with the status role and keeps
// its accessible name; the text it shows is its text (read on demand through the text
// interface, and as its value), and each change of that text is announced once. A line edit
// announces its own changes; a label or a widget that paints its text announces through the
// two functions below.
void exposeAsStatus(QWidget& widget);

// Announces the label's current text if it differs from the one announced last.
void announceStatus(QWidget& widget);

// For a widget that paints its own text: the text read out, announced if it changed.
void setStatusText(QWidget& widget, const QString& text);
