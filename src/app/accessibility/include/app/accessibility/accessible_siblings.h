// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <initializer_list>

// Widgets that stand inside `host` but that host's own accessible does not list (a table
// lists only its cells and headers): a screen reader finds them as siblings right after
// `host`, in the tree of host's parent, and a hit test there finds them before `host`.
void listBesideForAccessibility(QWidget& host, std::initializer_list<QWidget*> widgets);

// A listed widget that keeps the accessible another factory makes for it (a list with items
// of its own), which reports accessibleParentOf() as its parent. Called before it is listed.
void keepOwnAccessible(QWidget& widget);

// The widget whose accessible lists `widget` as its child, when it is such a widget; null
// otherwise.
QWidget* accessibleParentOf(const QWidget& widget);
