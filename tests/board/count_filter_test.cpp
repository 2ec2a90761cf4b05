// SPDX-License-Identifier: MIT
#include "board/count_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board_rig.h"

namespace {

// One agent of the test floor: the id, the mode it reports and its queue field, with names
// separated by "|".
struct Agent {
    const char* id;
    const char* mode;
    const char* queues;
};

// The six agents cover ready, on call (ACD, OUTBOUND-NR), after call (ACWIB), AUX and logged out.
// A1 sits in two queues and A3 in PreSales, so whole-name queue matching can be told apart from
// the box's substring match.
const Agent kFloor[] = {
    {"A1", "READY", "Sales|Support"}, {"A2", "ACD", "Sales"},       {"A3", "ACWIB", "PreSales"},
    {"A4", "AUX7", "Support"},        {"A5", "LOGGEDOUT", "Sales"}, {"A6", "OUTBOUND-NR", "Sales"},
};

// The first three fields set the count filter and typedFilter goes into the fake box; shown lists
// the expected data-row ids top down, which is arrival order for these cases.
struct FilterCase {
    const char* queue;
    CountFilter::State state;
    const char* title;
    const char* typedFilter;  // the queue filter box
    std::vector<std::string> shown;
};

// Whole-name matching means "Sal" shows nobody, since no agent has a queue named exactly Sal. In
// the last case only A1 passes both filters: A4 is in Support but its queue field lacks "Sales",
// and the other Sales agents are not in Support.
const FilterCase kCases[] = {
    {"", CountFilter::State::Any, "", "", {"A1", "A2", "A3", "A4", "A5", "A6"}},
    // A whole name: "Sales" is not "PreSales", which the box's part of a text would match.
    {"Sales", CountFilter::State::Any, "", "", {"A1", "A2", "A5", "A6"}},
    {"Sales", CountFilter::State::LoggedIn, "", "", {"A1", "A2", "A6"}},
    {"Sales", CountFilter::State::OnCall, "", "", {"A2", "A6"}},
    {"Support", CountFilter::State::NotReady, "", "", {"A4"}},
    {"PreSales", CountFilter::State::AfterCall, "", "", {"A3"}},
    {"Support", CountFilter::State::Ready, "", "", {"A1"}},
    {"", CountFilter::State::Title, "ACD", "", {"A2"}},
    {"", CountFilter::State::Title, "AUX7", "", {"A4"}},
    {"Sal", CountFilter::State::Any, "", "", {}},
    // Both apply: the box keeps its part-of-a-text match.
    {"", CountFilter::State::Any, "", "Sales", {"A1", "A2", "A3", "A5", "A6"}},
    {"Support", CountFilter::State::Any, "", "Sales", {"A1"}},
};

// gtest finds this overload by argument lookup and uses it to name a failing parameter instead of
// dumping its bytes.
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << "queue \"" << c.queue << "\" state " << static_cast<int>(c.state) << " title \""
         << c.title << "\" box \"" << c.typedFilter << "\"";
}

class CountFilterTest : public testing::TestWithParam<FilterCase> {};

// Row 0 is the header, so data rows start at 1; column 0 holds the agent id.
std::vector<std::string> shownIds(const RecordingGrid& grid) {
    std::vector<std::string> ids;
    for (int32_t row = 1; row < grid.rowCount(); ++row) ids.push_back(grid.text(row, 0));
    return ids;
}

// Placed one message at a time and refreshed whole, the rows are the same.
TEST_P(CountFilterTest, LeavesRowsOnlyForTheAgentsBehindTheCount) {
    const FilterCase& c = GetParam();
    BoardRig rig;
    CountFilter filter;
    filter.queue.assign(c.queue);
    filter.state = c.state;
    filter.title.assign(c.title);
    rig.queueFilter.text = c.typedFilter;
    // The placement keeps the filter's address, so later changes to the local filter take effect
    // at the next refresh, as the clear test relies on.
    rig.placement.useCountFilter(&filter);
    // Each receive places a row as its message arrives, so the first check covers the
    // one-message-at-a-time path.
    for (const Agent& agent : kFloor)
        rig.receive(BoardRig::body(agent.id, agent.mode, "IDLE", agent.queues));
    EXPECT_EQ(shownIds(rig.grid), c.shown) << "placed, queue " << c.queue;
    // A refresh rebuilds every row from the table; the second check requires it to agree with the
    // incremental result.
    rig.placement.refreshAgentRows();
    EXPECT_EQ(shownIds(rig.grid), c.shown) << "refreshed, queue " << c.queue;
}

INSTANTIATE_TEST_SUITE_P(Cases, CountFilterTest, testing::ValuesIn(kCases));

// Support holds A1 and A4, so the header plus two data rows makes 3; once the filter is cleared,
// the six agents plus the header make 7.
TEST(CountFilterClearTest, ClearedFilterGivesBackEveryRowAtTheNextRefresh) {
    BoardRig rig;
    CountFilter filter;
    filter.queue.assign("Support");
    rig.placement.useCountFilter(&filter);
    for (const Agent& agent : kFloor)
        rig.receive(BoardRig::body(agent.id, agent.mode, "IDLE", agent.queues));
    EXPECT_EQ(rig.placement.rowcount(), 3);
    // Clearing changes only the filter; the grid keeps its three rows until the refresh below.
    filter.clear();
    EXPECT_TRUE(filter.empty());
    rig.placement.refreshAgentRows();
    EXPECT_EQ(rig.placement.rowcount(), 7);
}

}  // namespace

namespace {

// text is given to readText and read is its expected result; written is what writeText gives back
// afterwards.
struct TextCase {
    const char* text;
    bool read;
    const char* written;  // what the filter read writes back
};

// The queue part after the comma is kept verbatim, even with "|" or ";". An unknown state word, a
// missing comma, an empty mode title or an over-long one are refused, and like "all," they write
// nothing.
const TextCase kTexts[] = {
    {"all,Sales", true, "all,Sales"},
    {"ready,Sales|x;y", true, "ready,Sales|x;y"},
    {"notready,", true, "notready,"},
    {"mode:AUX7,", true, "mode:AUX7,"},
    {"mode:ACD,Support", true, "mode:ACD,Support"},
    {"all,", true, ""},  // no count chosen: nothing to write
    {"sleeping,Sales", false, ""},
    {"ready", false, ""},
    {"mode:,Sales", false, ""},
    {"mode:AVERYLONGMODETITLE,Sales", false, ""},
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.text;
}

class CountFilterTextTest : public testing::TestWithParam<TextCase> {};

// Each case starts from a fresh filter, so after a refused text writeText writes from the default
// state.
TEST_P(CountFilterTextTest, ReadsAndWritesTheLayoutForm) {
    const TextCase& c = GetParam();
    CountFilter filter;
    EXPECT_EQ(filter.readText(c.text), c.read) << c.text;
    char written[128];
    filter.writeText(written, sizeof written - 1);
    EXPECT_STREQ(written, c.written) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, CountFilterTextTest, testing::ValuesIn(kTexts));

}  // namespace
