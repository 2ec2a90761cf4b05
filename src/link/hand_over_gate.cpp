#include "link/hand_over_gate.h"

#include <utility>

HandOverGate::HandOverGate(std::size_t capacity)
    : capacity_(capacity > 0 ? capacity : 1), resumeBelow_((capacity_ + 1) / 2) {}

void HandOverGate::enter() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!open_ && inFlight_ >= capacity_) {
        waiting_ = true;
        roomMade_.wait(lock, [this] { return open_ || inFlight_ < resumeBelow_; });
        waiting_ = false;
    }
    ++inFlight_;
}

void HandOverGate::leave() {
    bool wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (inFlight_ > 0) --inFlight_;
        wake = waiting_ && inFlight_ < resumeBelow_;
    }
    if (wake) roomMade_.notify_all();
}

void HandOverGate::open() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
    }
    roomMade_.notify_all();
}

std::size_t HandOverGate::inFlight() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inFlight_;
}

HandOverPlace::HandOverPlace(std::shared_ptr<HandOverGate> gate) : gate_(std::move(gate)) {
    if (gate_ != nullptr) gate_->enter();
}

HandOverPlace::~HandOverPlace() {
    if (gate_ != nullptr) gate_->leave();
}

HandOverPlace& HandOverPlace::operator=(HandOverPlace&& other) noexcept {
    if (this != &other) {
        if (gate_ != nullptr) gate_->leave();
        gate_ = std::move(other.gate_);
    }
    return *this;
}
