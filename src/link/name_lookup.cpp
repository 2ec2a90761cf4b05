// SPDX-License-Identifier: MIT
#include "link/name_lookup.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// What the caller and the look-up's thread share; the last of the two to let go frees it, so
// a look-up that outlives its caller writes into memory that is still there.
struct PendingLookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    LinkStatus status = kLinkNameNotResolved;
    uint32_t address = 0;
    std::string name;
};

}  // namespace

LinkStatus lookUpWithin(NameLookup lookup, const char* name, uint32_t& address,
                        int32_t timeoutMilliseconds) {
    std::shared_ptr<PendingLookup> pending;
    try {
        pending = std::make_shared<PendingLookup>();
        pending->name = name;
        std::thread([lookup, pending] {
            uint32_t found = 0;
            LinkStatus status = lookup(pending->name.c_str(), found);
            std::lock_guard<std::mutex> lock(pending->mutex);
            pending->status = status;
            pending->address = found;
            pending->done = true;
            pending->finished.notify_all();
        }).detach();
    } catch (const std::exception&) {  // no memory or no thread
        return lookup(name, address);
    }
    std::unique_lock<std::mutex> lock(pending->mutex);
    if (!pending->finished.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                                    [&] { return pending->done; })) {
        return kLinkNameNotResolved;
    }
    if (pending->status == kLinkOk) address = pending->address;
    return pending->status;
}
