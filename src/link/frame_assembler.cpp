// SPDX-License-Identifier: MIT
#include "link/frame_assembler.h"

#include <algorithm>
#include <cstring>

#include "link/socket_reading.h"

LinkStatus FrameAssembler::read(SocketHandle socket, char* body, int32_t seconds) {
    for (;;) {
        if (received_ == stageSize()) {
            LinkStatus status = kLinkOk;
            if (finishStage(body, status)) return status;
            continue;
        }
        if (!hasBuffered()) {
            const LinkStatus filled = fillInbox(socket, seconds);
            if (filled != kLinkOk) return filled;
        }
        takeFromInbox();
    }
}

// One receive takes whatever the connection holds, up to the inbox's size: in a stream of
// short frames that is many frames for one wait and one receive, not two of each per frame.
LinkStatus FrameAssembler::fillInbox(SocketHandle socket, int32_t seconds) {
    if (seconds > 0) {
        const LinkStatus waited = waitForReadable(socket, seconds);
        if (waited != kLinkOk) return waited;
    }
    std::size_t received = 0;
    const LinkStatus status = receiveSome(socket, inbox_, sizeof inbox_, received);
    if (status != kLinkOk) return status;
    inboxStart_ = 0;
    inboxEnd_ = received;
    return kLinkOk;
}

// Moves the current stage's next bytes out of the inbox; a drained body's bytes go nowhere.
void FrameAssembler::takeFromInbox() {
    const std::size_t taken = std::min(stageSize() - received_, inboxEnd_ - inboxStart_);
    unsigned char* into = stage_ == Stage::Header ? header_ + received_
                          : stage_ == Stage::Body ? buffer_ + received_
                                                  : nullptr;
    if (into != nullptr) std::memcpy(into, inbox_ + inboxStart_, taken);
    inboxStart_ += taken;
    received_ += taken;
}

std::size_t FrameAssembler::stageSize() const {
    return stage_ == Stage::Header ? kFrameHeaderSize : bodyLength_;
}

bool FrameAssembler::finishStage(char* body, LinkStatus& result) {
    switch (stage_) {
        case Stage::Header:
            result = checkFrameHeader(header_, bodyLength_);
            if (result != kLinkOk) {
                startFrame();
                return true;
            }
            stage_ = bodyLength_ > kMaxBodyLength ? Stage::Drain : Stage::Body;
            received_ = 0;
            return false;
        case Stage::Body:
            std::memcpy(body, buffer_, bodyLength_);
            body[bodyLength_] = '\0';
            result = kLinkOk;
            break;
        case Stage::Drain:
            result = kLinkBadMessageSize;
            break;
    }
    startFrame();
    return true;
}

void FrameAssembler::startFrame() {
    stage_ = Stage::Header;
    received_ = 0;
    bodyLength_ = 0;
}
