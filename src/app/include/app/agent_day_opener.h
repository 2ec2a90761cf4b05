// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>

class CMsflexgrid1;
class QAbstractItemView;
class QModelIndex;

// With -history: Enter or a double-click on an agent's row of the grid, or on its tile, opens
// that agent's day. Enter on a row is taken there, so it no longer presses the window's
// default button; with no current row it keeps its meaning.
class AgentDayOpener final : public QObject {
  public:
    // The agent's id as the server's bytes.
    using OpenDay = std::function<void(const char* agentId)>;

    // Lives as long as the grid, whose child it is.
    AgentDayOpener(CMsflexgrid1& grid, QAbstractItemView& tiles, OpenDay openDay);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // False where the index stands for no agent.
    bool open(const QModelIndex& shown);

    CMsflexgrid1& grid_;
    OpenDay openDay_;
};
