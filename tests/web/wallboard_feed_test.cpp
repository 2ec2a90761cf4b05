// SPDX-License-Identifier: MIT
#include "web/wallboard_feed.h"

#include <gtest/gtest.h>

#include <string>

#include "web/web_rig.h"

namespace {

// Searches again from one past each match, so overlapping matches are counted too.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(WallboardFeed, SnapshotHoldsEveryRowWithItsColoursStartAndFlags) {
    WebRig rig;
    rig.receive("A0,<img src=x onerror=alert(1)>,READY,2001,0,0,IDLE,Q1");
    // Advancing the clock by five seconds gives A1 a start of 1700000005, against A0's 1700000000,
    // so the two rows can be told apart.
    rig.board.clock.now += 5;
    rig.receive(BoardRig::body("A1", "LOGGEDOUT"));
    rig.receive(BoardRig::body("A2", "BREAK"));
    rig.feed.setLinkState("LIVE", false);
    std::string json;
    rig.feed.writeSnapshot(json);

    EXPECT_NE(json.find("\"type\":\"snapshot\""), std::string::npos);
    EXPECT_NE(json.find("\"now\":1700000005"), std::string::npos);
    // Three agents plus the header row make four rows.
    EXPECT_NE(json.find("\"rowCount\":4"), std::string::npos);
    EXPECT_NE(json.find("\"\\u003cimg src=x onerror=alert(1)>\""), std::string::npos);
    EXPECT_EQ(json.find("<img"), std::string::npos);
    // READY is mode slot 1: fore 0x010000 (blue 1), back 0x00F0F1.
    EXPECT_NE(json.find("\"READY\""), std::string::npos);
    EXPECT_NE(json.find("\"#000001\""), std::string::npos);
    EXPECT_NE(json.find("\"#f1f000\""), std::string::npos);
    // Agent rows are numbered after the header, so the first agent is row 1.
    EXPECT_NE(json.find("\"i\":1,"), std::string::npos);
    // The mode's state number follows the flags: 1 READY, 14 LOGGEDOUT, 15 any other.
    EXPECT_NE(json.find("\"start\":1700000000,\"held\":false,\"alarm\":false,\"out\":false,"
                        "\"state\":1}"),
              std::string::npos);
    EXPECT_NE(json.find("\"start\":1700000005,\"held\":false,\"alarm\":false,\"out\":true,"
                        "\"state\":14}"),
              std::string::npos);
    // BREAK is not a mode the board knows, so A2 gets state 15.
    EXPECT_NE(json.find("\"out\":false,\"state\":15}"), std::string::npos);
    // The board's totals; the page counts the chips of the rows it shows itself.
    EXPECT_NE(json.find("\"counters\":{\"coloured\":true,"), std::string::npos);
    // Only board-wide totals are written: three agents, one of them logged out, and no per-row
    // chip counts.
    EXPECT_EQ(json.find("\"chips\""), std::string::npos);
    EXPECT_NE(json.find("\"all\":3"), std::string::npos);
    EXPECT_NE(json.find("\"loggedOut\":1"), std::string::npos);
    EXPECT_NE(json.find("\"link\":\"LIVE\",\"stale\":false"), std::string::npos);
}

TEST(WallboardFeed, ChangesCarryOnlyTheRowsChangedSinceAPosition) {
    WebRig rig;
    for (int number = 0; number < 4; ++number)
        rig.receive(BoardRig::body(BoardRig::numberedId(number), "READY"));
    // Taken before A2 changes, so only rows changed after this point are written.
    const FeedPosition seen = rig.feed.position();
    rig.receive(BoardRig::body("A2", "ACD"));
    std::string json;
    rig.feed.writeChangesSince(seen, json);
    EXPECT_NE(json.find("\"type\":\"changes\""), std::string::npos);
    EXPECT_EQ(occurrences(json, "\"i\":"), 1);
    // A2 is the third agent, so it is row 3.
    EXPECT_NE(json.find("\"i\":3,"), std::string::npos);

    // Five rows with the header: three changed are most of them, two are not.
    EXPECT_FALSE(rig.feed.mostRowsChangedSince(seen));
    rig.receive(BoardRig::body("A0", "ACD"));
    EXPECT_FALSE(rig.feed.mostRowsChangedSince(seen));
    rig.receive(BoardRig::body("A1", "ACD"));
    EXPECT_TRUE(rig.feed.mostRowsChangedSince(seen));
    // Nothing has changed since the current position.
    EXPECT_FALSE(rig.feed.mostRowsChangedSince(rig.feed.position()));

    const FeedPosition now = rig.feed.position();
    // A link-state change alone moves the position. The changes written then hold no rows, only
    // the stale flag. The count of zero also shows that the earlier text in json was replaced, not
    // added to.
    rig.feed.setLinkState("DISCONNECTED since 14:07:09", true);
    EXPECT_FALSE(rig.feed.position() == now);
    rig.feed.writeChangesSince(now, json);
    EXPECT_EQ(occurrences(json, "\"i\":"), 0);
    EXPECT_NE(json.find("\"stale\":true"), std::string::npos);
}

TEST(WallboardFeed, HealthGivesLinkStateAndAgentCount) {
    WebRig rig;
    rig.receive(BoardRig::body("A0", "READY"));
    rig.feed.setLinkState("NOT CONNECTED", false);
    std::string json;
    rig.feed.writeHealth(json);
    // Health is exact JSON: the link text, the stale flag and the number of agents received.
    EXPECT_EQ(json, "{\"link\":\"NOT CONNECTED\",\"stale\":false,\"agents\":1}");
}

}  // namespace
