// SPDX-License-Identifier: MIT
#include "settings/queue_layout_lines.h"

#include <cstring>

#include "settings/config_lines.h"
#include "settings/fixed_text.h"

namespace {
constexpr const char* kFilterKey = "chipfilter=";
}  // namespace

// Each part is written only when there is something to keep: the panel line only while the panel
// is shown, and the filter line only when the filter text is not empty, each after a comment line
// of its own.
void QueueLayoutLines::writeLines(std::FILE* out) const {
    const QueuePanelLayout panel = window_.queuePanelLayout();
    if (panel.shown) {
        std::fputs(
            "\n# queue panel: queuepanel=1,<0 below/1 beside>,<sort column or -1>,"
            "<0 ascending/1 descending>;\n",
            out);
        // This is the four-value form that applyPanelLine tries first; a panel beside, sorted on
        // column 3, descending is written as "queuepanel=1,1,3,1;".
        std::fprintf(out, "queuepanel=1,%d,%d,%d;\n", panel.beside ? 1 : 0,
                     static_cast<int>(panel.sortColumn), panel.descending ? 1 : 0);
    }
    // The buffer is one byte longer than the capacity passed, leaving room for a terminator after
    // a filter of full length.
    char filter[kFilterTextCapacity + 1];
    window_.writeCountFilter(filter, kFilterTextCapacity);
    if (filter[0] != '\0') {
        std::fputs("\n# only the agents behind a chosen count: chipfilter=<state>,<queue>;\n", out);
        // The closing ';' is written after the text, so applyFilterLine can take the last ';' on
        // the line as the end of the value.
        std::fprintf(out, "%s%s;\n", kFilterKey, filter);
    }
}

bool QueueLayoutLines::applyLine(const char* line) {
    // The panel form is tried first; the result is false only when the line is neither form.
    return applyPanelLine(line) || applyFilterLine(line);
}

bool QueueLayoutLines::applyPanelLine(const char* line) {
    long long values[4] = {};
    QueuePanelLayout panel;
    // The four-value form is tried first, and any value outside int32 rejects it. The one-value
    // form then sets only `shown`, so "queuepanel=0;" hides the panel and leaves the other fields
    // at QueuePanelLayout's defaults.
    if (scanForm(line, "queuepanel=%lld,%lld,%lld,%lld;", &values[0], &values[1], &values[2],
                 &values[3]) == 4 &&
        allFitInt32(values, 4)) {
        panel.beside = values[1] != 0;
        panel.sortColumn = static_cast<int32_t>(values[2]);
        panel.descending = values[3] != 0;
    } else if (!(scanForm(line, "queuepanel=%lld;", &values[0]) == 1 && allFitInt32(values, 1))) {
        return false;
    }
    // values[0] holds `shown` in both forms.
    panel.shown = values[0] != 0;
    window_.setQueuePanelLayout(panel);
    return true;
}

// The queue's name runs to the line's last ';', so it may hold any other character.
bool QueueLayoutLines::applyFilterLine(const char* line) {
    const std::size_t keyLength = std::strlen(kFilterKey);
    if (std::strncmp(line, kFilterKey, keyLength) != 0) return false;
    const char* value = line + keyLength;
    const char* end = std::strrchr(value, ';');
    if (end == nullptr) return false;
    FixedText<kFilterTextCapacity> text;
    const std::size_t length = static_cast<std::size_t>(end - value);
    // A value longer than the capacity is refused rather than cut short; "chipfilter=;" passes an
    // empty text.
    if (length > kFilterTextCapacity) return false;
    std::memcpy(text.text, value, length);
    text.text[length] = '\0';
    window_.applyCountFilter(text.c_str());
    return true;
}
