// SPDX-License-Identifier: MIT
#include "board/count_filter.h"

#include "board/queue_names.h"

namespace {
bool inState(const AgentRecord& record, CountFilter::State state, const FixedText<15>& title) {
    const ModeGroup group = modeGroupOf(record);
    switch (state) {
        case CountFilter::State::Any:
            return true;
        case CountFilter::State::Title:
            return record.mode == title.c_str();
        case CountFilter::State::LoggedIn:
            return group != ModeGroup::LoggedOut;
        case CountFilter::State::Ready:
            return group == ModeGroup::Ready;
        case CountFilter::State::OnCall:
            return group == ModeGroup::OnCall;
        case CountFilter::State::AfterCall:
            return group == ModeGroup::AfterCall;
        case CountFilter::State::NotReady:
            return group == ModeGroup::NotReady;
    }
    return true;
}
}  // namespace

bool CountFilter::passes(const AgentRecord& record) const {
    if (!queue.empty() && !hasQueueNamed(record.queues.c_str(), queue.c_str())) return false;
    return inState(record, state, title);
}
