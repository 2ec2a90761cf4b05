// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// The queues of an agent's queue field: the names between '|' separators; empty names
// (a leading, trailing or doubled '|', or an empty field) are no queue.
template <typename Visit>
void forEachQueueName(const char* queues, Visit&& visit) {
    const std::string_view field(queues);
    std::size_t start = 0;
    while (start <= field.size()) {
        std::size_t end = field.find('|', start);
        if (end == std::string_view::npos) end = field.size();
        if (end > start) visit(field.substr(start, end - start));
        start = end + 1;
    }
}

// Whether one of the field's queue names is exactly `name`.
inline bool hasQueueNamed(const char* queues, std::string_view name) {
    bool found = false;
    forEachQueueName(queues, [&](std::string_view queue) { found = found || queue == name; });
    return found;
}
