/*
 * Checks that clone() gives a separate, equal DataGame, that copy() overwrites all the target
 * held, and that a record of another class is refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/autogen/ConfRecords.h"
#include "game/autogen/DataRecords.h"

namespace {

using game::DataGame;
using game::DataItem;

DataItem Item(uint32_t amount, uint32_t proto) {
    DataItem item;
    item.amount = amount;
    item.protoId = proto;
    return item;
}

TEST(DataGameClone, IsAnEqualRecordThatSharesNoList) {
    DataGame source;
    source.extId = "player";
    source.inventory.purchased = {Item(10, 166039439), Item(1, 49554996)};
    source.progress.sequence = {4, 5, 6};
    source.buffs.buffs.resize(1);

    const auto copy = source.clone();
    auto* game = dynamic_cast<DataGame*>(copy.get());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(*game, source);
    ASSERT_EQ(game->inventory.purchased.size(), 2u);
    EXPECT_EQ(game->inventory.purchased[1].protoId, 49554996u);
    EXPECT_NE(&game->inventory.purchased, &source.inventory.purchased);

    // Growing one list and clearing another in the copy must leave the source with its 2 items and
    // 3 sequence entries.
    game->inventory.purchased.push_back(Item(3, 7));
    game->progress.sequence.clear();
    EXPECT_EQ(source.inventory.purchased.size(), 2u);
    EXPECT_EQ(source.progress.sequence.size(), 3u);
}

TEST(DataGameClone, CopyReplacesEverythingTheTargetHeld) {
    DataGame source;
    source.player.id = 9;
    DataGame target;
    target.extId = "old";
    // The source has no equipped items, so this one has to disappear: lists are replaced, not
    // appended to.
    target.inventory.equipped = {Item(1, 1)};
    target.copy(source);
    EXPECT_EQ(target, source);
    target.copyFrom(target);  // copying itself changes nothing
    EXPECT_EQ(target, source);
}

TEST(DataGameClone, CopyFromAnotherRecordClassIsRefused) {
    DataGame target;
    game::ConfBase other;
    // The call compiles for a different record class, so the mismatch can only show at run time,
    // as an exception.
    EXPECT_THROW(target.copy(other), std::invalid_argument);
}

}  // namespace
