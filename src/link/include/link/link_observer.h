// SPDX-License-Identifier: MIT
#pragma once

struct AgentRecord;

// What becomes of the link, as the window thread learns it. The server link tells every
// observer, in the order they were added.
class LinkObserver {
  public:
    virtual ~LinkObserver() = default;
    // Start (or a reconnection) connected, started the reader and sent the registration.
    virtual void linkStarted() = 0;
    virtual void registrationAccepted() = 0;
    // The reply refused the registration or made no sense; the connection is closed.
    virtual void registrationRefused() = 0;
    // An ERROR report of the reader: the connection is closed.
    virtual void linkLost() = 0;
    // A body from the server, not a report of the reader. Called for every agent message:
    // keep it cheap.
    virtual void bodyReceived() = 0;
    // An agent message applied to the table, as the table now holds the agent (the history
    // record keeps it). Called for every agent message: keep it cheap.
    virtual void agentApplied(const AgentRecord& /*record*/) {}
    // Exit: the program ends.
    virtual void programEnding() = 0;
};
