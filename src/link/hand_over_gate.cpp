// SPDX-License-Identifier: MIT
#include "link/hand_over_gate.h"

#include <utility>

HandOverGate::HandOverGate(std::size_t capacity)
    : capacity_(capacity > 0 ? capacity : 1), resumeBelow_((capacity_ + 1) / 2) {}

void HandOverGate::enter() {
    // Only this thread adds, so a place seen free stays free until it is taken.
    if (!open_.load() && inFlight_.load() >= capacity_) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Announced before the count is looked at again, and leave() lowers the count before
        // it looks at the announcement: one of the two sees the other, so no wake-up is lost.
        waiting_ = true;
        roomMade_.wait(lock, [this] { return mayGoOn(); });
        waiting_ = false;
    }
    ++inFlight_;
}

void HandOverGate::leave() {
    const std::size_t left = --inFlight_;
    if (waiting_.load() && left < resumeBelow_) wake();
}

void HandOverGate::open() {
    open_ = true;
    wake();
}

void HandOverGate::wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    roomMade_.notify_all();
}

HandOverPlace::HandOverPlace(std::shared_ptr<HandOverGate> gate) : gate_(std::move(gate)) {
    if (gate_ != nullptr) gate_->enter();
}

HandOverPlace::~HandOverPlace() {
    if (gate_ != nullptr) gate_->leave();
}
