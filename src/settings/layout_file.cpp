// SPDX-License-Identifier: MIT
#include "settings/layout_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "settings/config_lines.h"
#include "settings/fixed_text.h"
#include "settings/font_points.h"
#include "settings/regular_file.h"
#include "settings/rename_without_replacing.h"

namespace {

constexpr std::size_t kCaptionCapacity = 31;
// The writer reads the filter box with room for 254 characters, the reader keeps 255.
constexpr std::size_t kSavedFilterCapacity = 254;
constexpr std::size_t kRestoredFilterCapacity = 255;
constexpr std::size_t kMessageSize = 160;
// Save writes the new layout under the file's name with this added, until it is complete.
constexpr const char* kNewFileSuffix = ".new";

// The three flag lines: the writer's comment and line, and the reader's form.
struct CheckBoxLine {
    LayoutCheckBox box;
    const char* comment;
    const char* writeFormat;
    const char* scanFormat;
};

constexpr CheckBoxLine kCheckBoxLines[] = {
    {LayoutCheckBox::HideLoggedOut, "\n#hide logged-out agent flag: hideloggedout=<0/1>;\n",
     "hideloggedout=%d;\n", "hideloggedout=%lld;"},
    {LayoutCheckBox::ShowHeldTime, "\n#show held time flag: showheldtime=<0/1>;\n",
     "showheldtime=%d;\n", "showheldtime=%lld;"},
    {LayoutCheckBox::DisableRedrawSaveMode,
     "\n#disable redraw save node flag: disableredrawsavemode=<0/1>\n",
     "disableredrawsavemode=%d;\n", "disableredrawsavemode=%lld;"},
};

void layoutFileName(char (&name)[32]) {
    std::snprintf(name, sizeof name, "%s.cfg", kLayoutFileStem);
}

bool fileExists(const char* name) {
    struct stat status;
    return stat(name, &status) == 0;
}

// sscanf() of one of the line forms, which all start with their keyword ("fontsize=%f;"):
// a line that does not start with it is not read at all, since the conversion, which fails
// there anyway, is what takes the time in a long file.
template <typename... Values>
int scanForm(const char* line, const char* format, Values*... values) {
    const std::size_t keyword = std::strcspn(format, "%");
    if (std::strncmp(line, format, keyword) != 0) return 0;
    return std::sscanf(line, format, values...);
}

// A width and height pair; true when the form was read, whatever the values.
bool scanSize(const char* line, const char* format, int32_t& width, int32_t& height) {
    long long size[2] = {};
    if (scanForm(line, format, &size[0], &size[1]) != 2 || !allFitInt32(size, 2)) return false;
    width = static_cast<int32_t>(size[0]);
    height = static_cast<int32_t>(size[1]);
    return true;
}

}  // namespace

void LayoutFile::confirmAndSave() {
    if (messages_.askYesNo("Are you sure to save current display attributes?")) saveTableConfig();
}

void LayoutFile::confirmAndRestore() {
    if (messages_.askYesNo("Are you sure to restore previous display attributes?")) {
        restoreTableConfig();
    }
}

// The new layout is written whole beside the old one first; only then is the old file moved
// aside and the new one put in its place. A save that fails on the way (a full disk) leaves
// the old file where it was and says so.
void LayoutFile::saveTableConfig() {
    char fileName[32];
    layoutFileName(fileName);
    char newName[40];
    std::snprintf(newName, sizeof newName, "%s%s", fileName, kNewFileSuffix);

    std::FILE* out = openRegularFileForWriting(newName, "w");
    if (out == nullptr) {
        tellSaveFailed("open", fileName);
        return;
    }
    writeLayout(out, fileName);
    if (!finishWrittenFile(out)) {
        std::remove(newName);
        tellSaveFailed("write", fileName);
        return;
    }

    char backupName[48] = {};
    if (fileExists(fileName) && !moveOldFileAside(fileName, backupName)) backupName[0] = '\0';
    if (!renameReplacing(newName, fileName)) {
        std::remove(newName);
        if (backupName[0] != '\0') renameWithoutReplacing(backupName, fileName);
        tellSaveFailed("open", fileName);
    }
}

// Keeps every earlier layout as BrevixTable-<seconds>.cfg, the name it returns in
// `backupName`. A failed move is reported and the save goes on: the new file then replaces
// the old one, and the backup that holds the name stays as it is.
bool LayoutFile::moveOldFileAside(const char* fileName, char (&backupName)[48]) {
    std::snprintf(backupName, sizeof backupName, "%s-%u.cfg", kLayoutFileStem,
                  static_cast<unsigned>(static_cast<uint32_t>(clock_.nowSeconds())));
    // Two saves within one second want the same backup name: the move must fail rather than
    // replace the earlier backup, which POSIX rename() would do.
    if (renameWithoutReplacing(fileName, backupName)) return true;

    char text[kMessageSize];
    std::snprintf(text, sizeof text, "**WRN** [Save] failed to rename(%s,%s)", fileName,
                  backupName);
    if (settings_.debug) log_.writeDebugLog(text);
    tellUser(text);
    return false;
}

void LayoutFile::tellSaveFailed(const char* step, const char* fileName) {
    char text[kMessageSize];
    std::snprintf(text, sizeof text,
                  "**ERR** [Save] failed to %s output file [%s]; function aborted", step, fileName);
    tellUser(text);
}

void LayoutFile::writeLayout(std::FILE* out, const char* fileName) const {
    std::fprintf(out, "# file name: %s\n", fileName);
    std::fputs("# Brevix.exe grid table configuration file; generated by Brevix.exe program\n",
               out);
    std::fputs("#\n", out);
    writeSizesAndFont(out);
    writeColumns(out);
    writeCheckBoxesAndFilter(out);
    writeViewOptions(out);
    std::fputs("\n# End Of File\n", out);
}

void LayoutFile::writeSizesAndFont(std::FILE* out) const {
    std::fputs("# grid table size, tablesize=<width>,<height>;\n", out);
    const GridView::PixelSize table = grid_.getWindowSize();
    std::fprintf(out, "tablesize=%d,%d;\n\n", table.width, table.height);
    std::fputs("# program window size, windowsize=<width>,<height>;\n", out);
    const GridView::PixelSize window = window_.getMainWindowSize();
    std::fprintf(out, "windowsize=%d,%d;\n\n", window.width, window.height);
    std::fputs("# current font size\n", out);
    std::fprintf(out, "fontsize=%f;\n\n", static_cast<double>(grid_.getFontSize()));
}

void LayoutFile::writeColumns(std::FILE* out) const {
    std::fputs("# column attritbute: column=<col>,<width>,<alignment>,<caption>;\n", out);
    const int32_t columns = grid_.getColumnCount();
    for (int32_t column = 0; column < columns; ++column) {
        int32_t width = 0;
        int16_t alignment = 0;
        grid_.getColumnWidth(column, width);
        grid_.getColumnAlignment(column, alignment);
        FixedText<kCaptionCapacity> caption;
        caption.assign(grid_.getCellText(0, column));
        std::fprintf(out, "column=%d,%d,%d,%s;\n", column, width, alignment, caption.c_str());
    }
}

void LayoutFile::writeCheckBoxesAndFilter(std::FILE* out) const {
    for (const CheckBoxLine& item : kCheckBoxLines) {
        std::fputs(item.comment, out);
        std::fprintf(out, item.writeFormat, window_.isChecked(item.box) ? 1 : 0);
    }
    char filter[kSavedFilterCapacity + 1] = {};
    window_.readQueueFilter(filter, kSavedFilterCapacity);
    if (filter[0] == '\0') return;
    std::fputs("\n#queue filter textbox: queuesfilter=<queues-list>;\n", out);
    std::fprintf(out, "queuesfilter=%s;\n", filter);
}

// How the board is shown beyond the layout's own items, each written only when it is not the
// board's usual look: a layout that uses none of them is the same file as ever, and a reader
// that does not know a line ignores it.
void LayoutFile::writeViewOptions(std::FILE* out) const {
    const bool fitted = window_.isGridFitted();
    if (fitted) {
        std::fputs("\n# fit grid to window: fitgrid=<0/1>;\n", out);
        std::fputs("fitgrid=1;\n", out);
    }
    // A fitted grid shows the counters unless they were turned off, so either way says so.
    const bool counters = window_.areStateCountersShown();
    if (fitted || counters) {
        std::fputs("\n# state counters under the grid: statecounters=<0/1>;\n", out);
        std::fprintf(out, "statecounters=%d;\n", counters ? 1 : 0);
    }
    bool descending = false;
    const int32_t sortColumn = window_.shownSortColumn(descending);
    if (sortColumn >= 0) {
        std::fputs("\n# rows shown sorted: sortcolumn=<column>,<0 ascending/1 descending>;\n", out);
        std::fprintf(out, "sortcolumn=%d,%d;\n", static_cast<int>(sortColumn), descending ? 1 : 0);
    }
}

void LayoutFile::restoreTableConfig() {
    char fileName[32];
    layoutFileName(fileName);
    std::FILE* in = openRegularFileForReading(fileName);
    if (in == nullptr) {
        char text[kMessageSize];
        std::snprintf(text, sizeof text,
                      "**ERR** [Restore] failed to open output file [%s]; function aborted",
                      fileName);
        tellUser(text);
        return;
    }
    ConfigLineReader lines(in);
    window_.holdLayoutWork(true);
    while (const char* line = lines.next()) applyLine(line);
    window_.holdLayoutWork(false);
    std::fclose(in);
}

// The forms in their fixed order; the first that reads all its values decides, and a line
// that none reads is ignored without a word.
void LayoutFile::applyLine(const char* line) {
    if (applySizeLine(line)) return;
    if (applyFontSizeLine(line)) return;
    if (applyColumnLine(line)) return;
    if (applyCheckBoxLine(line)) return;
    if (applyQueueFilterLine(line)) return;
    applyViewOptionLine(line);
}

// A width or height of 0 or below can only come from a hand-edited file and would make the
// window vanish, so such a line is ignored. Large values go on; the window side clamps them.
bool LayoutFile::applySizeLine(const char* line) {
    int32_t width = 0;
    int32_t height = 0;
    if (scanSize(line, "tablesize=%lld,%lld;", width, height)) {
        if (width > 0 && height > 0) grid_.setWindowSize(width, height);
        return true;
    }
    if (scanSize(line, "windowsize=%lld,%lld;", width, height)) {
        if (width > 0 && height > 0) window_.setMainWindowSize(width, height);
        return true;
    }
    return false;
}

// The float conversion also reads "nan", "inf" and overflowing exponents; a font of such a
// size, or of 0 points or below, cannot be drawn, so the line is ignored. Any other size is
// held to the range the About box's buttons reach.
bool LayoutFile::applyFontSizeLine(const char* line) {
    float points = 0;
    if (scanForm(line, "fontsize=%f;", &points) != 1) return false;
    if (std::isfinite(points) && points > 0)
        grid_.setFontSize(std::clamp(points, kSmallestFontPoints, kLargestFontPoints));
    return true;
}

bool LayoutFile::applyColumnLine(const char* line) {
    long long values[3] = {};                     // column, width, alignment
    char caption[ConfigLineReader::kBufferSize];  // a line never holds more
    if (scanForm(line, "column=%lld,%lld,%lld,%[^;]", &values[0], &values[1], &values[2],
                 caption) != 4 ||
        !allFitInt32(values, 3)) {
        return false;
    }
    const auto column = static_cast<int32_t>(values[0]);
    // A column the grid does not have (a hand-edited or older file) is skipped as a whole and
    // silently, like any other line the reader cannot use; the rest of the file still applies.
    if (column < 0 || column >= grid_.getColumnCount()) return true;

    grid_.setColumnWidth(column, static_cast<int32_t>(values[1]));
    grid_.setColumnAlignment(column, static_cast<int16_t>(values[2]));  // its low 16 bits
    FixedText<kCaptionCapacity> cut;
    cut.assign(caption);
    grid_.setCellText(0, column, cut.c_str());
    return true;
}

// A set state has the same effect as a click: the box's handler runs.
bool LayoutFile::applyCheckBoxLine(const char* line) {
    for (const CheckBoxLine& item : kCheckBoxLines) {
        long long value = 0;
        if (scanForm(line, item.scanFormat, &value) == 1 && allFitInt32(&value, 1)) {
            window_.setCheckedAndClick(item.box, value != 0);
            return true;
        }
    }
    return false;
}

bool LayoutFile::applyQueueFilterLine(const char* line) {
    char filter[ConfigLineReader::kBufferSize];  // a line never holds more
    if (scanForm(line, "queuesfilter=%[^;]", filter) != 1) return false;
    FixedText<kRestoredFilterCapacity> cut;
    cut.assign(filter);
    window_.setQueueFilter(cut.c_str());
    return true;
}

bool LayoutFile::applyViewOptionLine(const char* line) {
    long long values[2] = {};
    if (scanForm(line, "fitgrid=%lld;", &values[0]) == 1 && allFitInt32(values, 1)) {
        window_.setGridFitted(values[0] != 0);
        return true;
    }
    if (scanForm(line, "statecounters=%lld;", &values[0]) == 1 && allFitInt32(values, 1)) {
        window_.setStateCountersShown(values[0] != 0);
        return true;
    }
    if (scanForm(line, "sortcolumn=%lld,%lld;", &values[0], &values[1]) == 2 &&
        allFitInt32(values, 2)) {
        window_.setShownSort(static_cast<int32_t>(values[0]), values[1] != 0);
        return true;
    }
    return false;
}

void LayoutFile::tellUser(const char* text) {
    messages_.setStatusLine(text);
    messages_.showMessage(text);
}
