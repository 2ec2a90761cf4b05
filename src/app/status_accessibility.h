// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// Makes `widget` (a label or a one-line edit) a status for screen readers: it is announced
// with the status role, its text is its value, and every change of its text is announced.
void exposeAsStatus(QWidget& widget);

// Announces the widget's current text; for widgets that have no signal of their own for it.
void announceStatus(QWidget& widget);
