// SPDX-License-Identifier: MIT
#include "web/connection_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Slots = ConnectionSlots;
constexpr int64_t kIdle = Slots::kGraceMs;

TEST(ConnectionSlots, AnAddressThatLeavesConnectionsIdleMakesRoomFromItsOwn) {
    Slots slots;
    std::uint64_t id = 0;
    for (std::size_t i = 0; i < Slots::kMaxUnprovenPerAddress; ++i)
        ASSERT_TRUE(slots.open(++id, "10.0.0.9", 0).taken);
    // Opened at once, as a browser or a wall of them does: all taken, the next one refused.
    EXPECT_FALSE(slots.open(++id, "10.0.0.9", 0).taken);
    // Once they have been idle, each new one of that address closes its oldest idle one.
    const Slots::Opening later = slots.open(++id, "10.0.0.9", kIdle);
    EXPECT_TRUE(later.taken);
    EXPECT_EQ(later.evicted[0], 1u);
    EXPECT_EQ(later.evicted[1], 0u);
    EXPECT_EQ(slots.unprovenFrom("10.0.0.9"), Slots::kMaxUnprovenPerAddress);
    // Another address is untouched.
    const Slots::Opening other = slots.open(++id, "10.0.0.1", kIdle);
    EXPECT_TRUE(other.taken);
    EXPECT_EQ(other.evicted[0], 0u);
}

TEST(ConnectionSlots, AFullPoolGivesWayOnlyWithIdleConnections) {
    Slots slots;
    std::uint64_t id = 0;
    for (std::size_t i = 0; i < Slots::kMaxUnproven; ++i)
        ASSERT_TRUE(slots.open(++id, "10.0.1." + std::to_string(i), 0).taken);
    EXPECT_FALSE(slots.open(++id, "10.0.2.1", 0).taken);
    const Slots::Opening opening = slots.open(++id, "10.0.2.1", kIdle);
    EXPECT_TRUE(opening.taken);
    EXPECT_EQ(opening.evicted[0], 1u);
    EXPECT_EQ(slots.unproven(), Slots::kMaxUnproven);
}

TEST(ConnectionSlots, ProvenConnectionsLeaveThePoolAndHaveTheirOwnBound) {
    Slots slots;
    std::uint64_t id = 0;
    for (std::size_t i = 0; i < Slots::kMaxProven; ++i) {
        ASSERT_TRUE(slots.open(++id, "10.0.0.1", static_cast<int64_t>(i) * kIdle).taken);
        ASSERT_TRUE(slots.prove(id));
    }
    EXPECT_EQ(slots.unproven(), 0u);
    ASSERT_TRUE(slots.open(++id, "10.0.0.1", 0).taken);
    EXPECT_FALSE(slots.prove(id));
    slots.close(1);
    EXPECT_TRUE(slots.prove(id));
    EXPECT_TRUE(slots.prove(id));  // proving twice takes one place
    EXPECT_FALSE(slots.prove(999));
}

}  // namespace
