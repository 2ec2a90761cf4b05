// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <cstring>

#include "settings/decimal.h"

namespace {

// The value of a switch that is recognised by its first characters, or nullptr.
const char* valueAfter(const char* argument, const char* prefix) {
    std::size_t length = std::strlen(prefix);
    return std::strncmp(argument, prefix, length) == 0 ? argument + length : nullptr;
}

void applyTimer(const char* value, BoardSettings& settings, MessageSink& messages) {
    settings.refreshSeconds = readDecimal(value);
    if (settings.refreshSeconds < 1 || settings.refreshSeconds > 60) {
        messages.showMessage(kTimerRangeMessage);
        settings.refreshSeconds = kDefaultRefreshSeconds;
    }
}

// -web's port: digits only, 1 to 65535; anything else (-web0, -webabc, -web18093abc, -web) is
// -1, a port the wallboard refuses to start with and says so.
int32_t readWebPort(const char* value) {
    constexpr std::size_t kMostDigits = 5;
    const std::size_t length = std::strlen(value);
    if (length == 0 || length > kMostDigits) return -1;
    int32_t port = 0;
    for (const char* p = value; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return -1;
        port = port * 10 + (*p - '0');
    }
    return port >= 1 && port <= 65535 ? port : -1;
}

// A text switch longer than its capacity is kept as a flag, not cut: a cut token would work
// in part and a cut address could name another machine.
template <typename Text>
void assignWhole(Text& text, int32_t& tooLong, const char* value) {
    tooLong = std::strlen(value) > Text::capacity ? 1 : 0;
    text.assign(value);
}

}  // namespace

bool readCommandLine(int argc, const char* const* argv, BoardSettings& settings,
                     ExtensionSettings& extensions, MessageSink& messages) {
    bool restoreRequested = false;
    for (int index = 1; index < argc; ++index) {
        const char* argument = argv[index];
        if (argument == nullptr) continue;
        if (const char* host = valueAfter(argument, "-host")) {
            settings.host.assign(host);
        } else if (const char* port = valueAfter(argument, "-port")) {
            settings.port = readDecimal(port);
        } else if (const char* webHost = valueAfter(argument, "-webhost")) {
            assignWhole(extensions.webHost, extensions.webHostTooLong, webHost);
        } else if (const char* webToken = valueAfter(argument, "-webtoken")) {
            assignWhole(extensions.webToken, extensions.webTokenTooLong, webToken);
        } else if (const char* webPort = valueAfter(argument, "-web")) {
            // Any argument starting -web that is not -webhost or -webtoken is the port.
            extensions.webPort = readWebPort(webPort);
        } else if (const char* timer = valueAfter(argument, "-timer")) {
            applyTimer(timer, settings, messages);
        } else if (std::strcmp(argument, "-debug") == 0) {
            settings.debug = 1;
        } else if (std::strcmp(argument, "-colors") == 0) {
            settings.colors = 1;
        } else if (std::strcmp(argument, "-restore") == 0) {
            restoreRequested = true;
        } else if (std::strcmp(argument, "-fit") == 0) {
            extensions.fitGrid = 1;
        } else if (std::strcmp(argument, "-reconnect") == 0) {
            extensions.reconnect = 1;
        } else if (std::strcmp(argument, "-sound") == 0) {
            extensions.sound = 1;
        } else if (std::strcmp(argument, "-servertimes") == 0) {
            extensions.serverTimes = 1;
        } else if (std::strcmp(argument, "-tiles") == 0) {
            extensions.tiles = 1;
        } else if (std::strcmp(argument, "-history") == 0) {
            extensions.history = 1;
        }
    }
    return restoreRequested;
}
