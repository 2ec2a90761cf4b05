// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "app/board_core.h"
#include "app/grid/msflexgrid1.h"

// The window's side of the link state and of -reconnect: the indicator over the dimmed grid,
// the status line announced as a status, and the reconnection's timer. After the window's
// initialisation, when the command line is known.
void attachLinkState(QDialog& window, BoardCore& core, CMsflexgrid1& grid, QLineEdit& statusLine);
