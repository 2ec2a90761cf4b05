// SPDX-License-Identifier: MIT
#include "link/connection_socket.h"

#include "link/platform_socket.h"

ConnectionSocket::~ConnectionSocket() {
    // Releases whatever descriptor close and the last endUse have not already released.
    closeSocketHandle(descriptor_);
}

void ConnectionSocket::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
}

void ConnectionSocket::abandon() {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
    closeLocked();
}

bool ConnectionSocket::isClosed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

bool ConnectionSocket::isAbandoned() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return abandoned_;
}

SocketHandle ConnectionSocket::beginUse() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A closed connection hands out no descriptor, so no new use can start after a close. users_
    // counts the uses that the final release waits for.
    if (closed_) return kNoSocketHandle;
    ++users_;
    return descriptor_;
}

void ConnectionSocket::endUse() {
    std::lock_guard<std::mutex> lock(mutex_);
    --users_;
    releaseIfUnused();
}

void ConnectionSocket::closeLocked() {
    if (closed_) return;
    closed_ = true;
    // The gate opens before the shutdown, so a reader held waiting to hand over goes on and sees
    // the close.
    handOvers_->open();
    // Wakes a thread waiting or receiving on the socket.
    descriptor_ = interruptSocketUsers(descriptor_);
    releaseIfUnused();
}

void ConnectionSocket::releaseIfUnused() {
    // Whichever comes later, the close or the last endUse, releases the descriptor, and only once:
    // it is then set to kNoSocketHandle.
    if (!closed_ || users_ > 0 || descriptor_ == kNoSocketHandle) return;
    closeSocketHandle(descriptor_);
    descriptor_ = kNoSocketHandle;
}
