// SPDX-License-Identifier: MIT
// Feeds any bytes to the reader of a wallboard viewer's WebSocket frames, as a viewer's
// stream, reading frame after frame as the board does until one is incomplete or refused.
// The first two bytes pick the bound of a data frame's payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "web/websocket_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::size_t maxPayload = (static_cast<std::size_t>(data[0]) << 8U) | data[1];
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    ViewerFrame frame;
    while (readViewerFrame(rest, maxPayload, frame) == FrameReading::Complete) {
        // A frame takes at least its head and mask, and no more than the bytes there are.
        if (frame.frameLength < 6 || frame.frameLength > rest.size()) std::abort();
        if (frame.frameLength != frame.payloadLength + 6 &&
            frame.frameLength != frame.payloadLength + 8 &&
            frame.frameLength != frame.payloadLength + 14)
            std::abort();
        if (frame.isControl() ? frame.payloadLength > kMaxControlPayload || !frame.final
                              : frame.payloadLength > maxPayload)
            std::abort();
        rest.remove_prefix(frame.frameLength);
    }
    return 0;
}
