// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "board/agent_table.h"
#include "board/row_placement.h"
#include "link/link_observer.h"
#include "link/link_window.h"
#include "link/nested_message_boxes.h"
#include "link/reader_thread.h"
#include "link/status_line_messages.h"
#include "settings/board_settings.h"
#include "settings/debug_log.h"
#include "settings/message_sink.h"

// Where the window thread meets the link: the Start command and the handler of the texts
// the reader thread hands over. What goes beyond it (starting again after a loss, the link
// state) lives beside it, as observers of its events and through its restart entry point.
class ServerLink final {
  public:
    ServerLink(BoardSettings& settings, LinkWindow& window, MessageSink& messages,
               AgentTable& table, RowPlacement& rows, const DebugLog& log);
    // Closes the connection and waits for the reader thread, which ends without reporting it.
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Told of every change of the link, in the order they were added. Added at start-up,
    // before the first Start: telling them allocates nothing.
    void addObserver(LinkObserver& observer);
    // Another part starts the link again after a loss (-reconnect): a server that vanished
    // without closing must then be noticed, and a loss or a refused registration is told on
    // the status line only, without a box that asks for a reset.
    void setRestartedAfterLoss(bool restarted) { restartedAfterLoss_ = restarted; }
    // The history record: the reader also waits for room there (before the first Start).
    void setHandOverRoom(std::shared_ptr<HandOverRoom> room) { readerArgs_.room = std::move(room); }

    // The Start button: check the boxes, connect, start the reader, register, start timer 59.
    // The window keeps painting while the name is resolved and the connection is made; a
    // Start that comes meanwhile, by whatever route, does nothing.
    void OnStart();

    // A hand-over from the reader thread. Takes ownership of `block` (new char[]) and frees
    // it in every case. Returns 0.
    int OnAgentMsg(char* block, int32_t kind);

    // Exit: close a stored connection socket and release the socket library. The reader then
    // ends without reporting the close, since the program is ending. Exit may come while a
    // Start waits for its connection: the attempt is given up at once, without a word.
    void closeForExit();

    // The Start sequence again, from so_init on, with the host, port and period of the last
    // good Start; its failures go to the status line, not to boxes. true when it connected
    // and sent the registration; false as well while a Start is under way.
    bool restart();
    // Gives up a connection whose registration got no reply: `reason` to the status line,
    // the timer stopped, the connection closed.
    void abandonAttempt(const char* reason);

    const ReaderThreadArgs& readerArgs() const { return readerArgs_; }

  private:
    bool runStart();
    // so_init to timer 59, with the settings as they stand.
    bool connectAndRegister();
    template <class Event>
    void tellObservers(Event event);
    bool readHostBox();
    bool readNumberBox(ConnectBox box, std::size_t capacity, int32_t low, int32_t high,
                       const char* warning, int32_t& value);
    bool connectToServer();
    bool startReaderAndRegister();
    // A Start that fails after connecting: the message box, then close and release.
    void giveUpConnection(const char* text);
    void handleSystemMessage(const char* afterPrefix);
    void handleServerBody(const char* body);
    void handleRegistrationReply(const char* afterCode);
    void handleAgentMessage(const char* body);
    // Status line and message box, then the connection is closed.
    void refuseRegistration(const char* text);
    // A box of that kind; when too many are open already, the text goes only to the debug
    // log (the status line has it already).
    void showNested(NestedMessageBoxes& boxes, const char* text);
    void closeConnection();

    BoardSettings& settings_;
    LinkWindow& window_;
    MessageSink& messages_;
    AgentTable& table_;
    RowPlacement& rows_;
    const DebugLog& log_;
    ReaderThreadArgs readerArgs_;
    ReaderThread reader_;
    bool starting_ = false;
    // Set by Exit; read by the worker that makes the connection while a Start waits.
    std::atomic<bool> ending_{false};
    // Where the Start sequence's failures go: the window's boxes, or during a reconnection
    // only its status line.
    MessageSink* startMessages_;
    StatusLineMessages statusLineOnly_;
    std::vector<LinkObserver*> observers_;
    bool restartedAfterLoss_ = false;
    NestedMessageBoxes replyBoxes_;  // refused or invalid registration replies
    NestedMessageBoxes fatalBoxes_;  // ERROR reports about the link
};
