// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "settings/fixed_text.h"
#include "settings/layout_extension_lines.h"
#include "settings/layout_file.h"

// The main window as the layout file sees it: its size, the three check boxes, the queue
// filter box and, for the layout's extension lines, how the board is shown. Every change is
// logged, a check box set by the program as a click.
class FakeLayoutWindow final : public LayoutWindow, public LayoutExtensionWindow {
  public:
    GridView::PixelSize size{600, 540};
    bool checked[3] = {false, false, false};
    std::string queueFilter;
    bool fitted = false;
    bool counters = false;
    int32_t sortColumn = -1;
    bool sortDescending = false;
    std::vector<std::string> calls;

    GridView::PixelSize getMainWindowSize() const override { return size; }
    void setMainWindowSize(int32_t width, int32_t height) override {
        calls.push_back("setMainWindowSize(" + std::to_string(width) + "," +
                        std::to_string(height) + ")");
        size = {width, height};
    }
    bool isChecked(LayoutCheckBox box) const override { return checked[static_cast<int>(box)]; }
    void setCheckedAndClick(LayoutCheckBox box, bool state) override {
        static constexpr const char* kNames[] = {"HideLoggedOut", "ShowHeldTime",
                                                 "DisableRedrawSaveMode"};
        checked[static_cast<int>(box)] = state;
        calls.push_back(std::string("click(") + kNames[static_cast<int>(box)] + "," +
                        (state ? "1" : "0") + ")");
    }
    void readQueueFilter(char* out, std::size_t capacity) const override {
        copyCut(out, capacity, queueFilter.c_str());
    }
    void setQueueFilter(const char* text) override {
        calls.push_back(std::string("setQueueFilter(") + text + ")");
        queueFilter = text;
    }
    bool isGridFitted() const override { return fitted; }
    void setGridFitted(bool state) override {
        calls.push_back(std::string("setGridFitted(") + (state ? "1" : "0") + ")");
        fitted = state;
    }
    bool areStateCountersShown() const override { return counters; }
    void setStateCountersShown(bool shown) override {
        calls.push_back(std::string("setStateCountersShown(") + (shown ? "1" : "0") + ")");
        counters = shown;
    }
    int32_t shownSortColumn(bool& descending) const override {
        descending = sortDescending;
        return sortColumn;
    }
    void setShownSort(int32_t column, bool descending) override {
        calls.push_back("setShownSort(" + std::to_string(column) + "," + (descending ? "1" : "0") +
                        ")");
        sortColumn = column;
        sortDescending = descending;
    }
    bool tiles = false;
    bool areTilesShown() const override { return tiles; }
    void setTilesShown(bool shown) override {
        calls.push_back(std::string("setTilesShown(") + (shown ? "1" : "0") + ")");
        tiles = shown;
    }
    // Whether the layout work is held now, and how often a hold began.
    bool held = false;
    int holds = 0;
    void holdLayoutWork(bool hold) override {
        held = hold;
        if (hold) ++holds;
    }
};
