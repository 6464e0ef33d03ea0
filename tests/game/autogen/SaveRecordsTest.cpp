/*
 * Fixes the byte layout of the save records and checks that they read back and reset correctly.
 * kDefaultGame and Populated() supply the empty and the filled game that the tests share. DataSave
 * holds two games, local and remote, so its layout follows from that of DataGame.
 */
#include <gtest/gtest.h>

#include "game/autogen/DataRecords.h"
#include "tests/game/autogen/RecordIo.h"

namespace {

using namespace autogentest;
using game::DataGame;
using game::DataSave;
using metagen::MetaIoError;

// Defaults are written out, not skipped: A0 is an empty string, 90 an empty list, and a zero float
// still takes five bytes, CA and four zeros.
const char* kDefaultGame =
    "96 A0 92 00 A0 92 90 90 94 00 00 90 92 00 CA 00 00 00 00 92 91 A0 93 A0 A0 00 91 90";

DataGame Populated() {
    DataGame g;
    g.extId = "ab";
    // 300 is too large for one byte, so it is written as CD 01 2C.
    g.player.id = 300;
    g.player.name = "n";
    g.inventory.purchased.push_back({});
    g.inventory.purchased[0].amount = 5;
    g.inventory.purchased[0].protoId = 166039439;
    g.progress.completed = 2;
    g.progress.position = 1;
    g.progress.sequence = {1, 2};
    g.progress.levelReward.itemId = 7;
    g.progress.levelReward.progress = 0.5f;
    g.timeRewards.offline.lastEntryTime = "t";
    g.timeRewards.daily.nextRewardTime = "x";
    g.timeRewards.daily.lastEntryTime = "y";
    g.timeRewards.daily.dayIndex = 3;
    g.buffs.buffs.push_back({});
    g.buffs.buffs[0].type = game::EnumBuffType::BUFF3;
    g.buffs.buffs[0].level = 1;
    return g;
}

TEST(SaveRecords, ADefaultDataGameIsTwentyEightBytes) {
    DataGame g;
    const Bytes bytes = Write(g);
    EXPECT_EQ(bytes.size(), 28u);
    EXPECT_EQ(Hex(bytes), kDefaultGame);
}

TEST(SaveRecords, ADefaultDataSaveIsTwoDefaultGamesInOneContainer) {
    DataSave s;
    const Bytes bytes = Write(s);
    // One byte for the array of two, plus twice 28.
    EXPECT_EQ(bytes.size(), 57u);
    EXPECT_EQ(Hex(bytes), std::string("92 ") + kDefaultGame + " " + kDefaultGame);
}

TEST(SaveRecords, APopulatedGameHasTheDocumentedLayout) {
    DataGame g = Populated();
    EXPECT_EQ(Hex(Write(g)),
              "96 A2 61 62 "                             // extId
              "92 CD 01 2C A1 6E "                       // player
              "92 91 92 05 CE 09 E5 8F 8F 90 "           // inventory
              "94 02 01 92 01 02 92 07 CA 3F 00 00 00 "  // progress
              "92 91 A1 74 93 A1 78 A1 79 03 "           // time rewards
              "91 91 92 02 01");                         // buffs: BUFF3 is the int 2
}

TEST(SaveRecords, ASaveReadsBackEqual) {
    DataSave s;
    s.local = Populated();
    s.remote.extId = "remote";
    const Bytes bytes = Write(s);
    DataSave back;
    // The target is filled beforehand: reading must overwrite the old text and cut the list from
    // four items to the one in the data.
    back.local.extId = "stale";
    back.local.inventory.purchased.resize(4);
    ASSERT_EQ(Read(bytes, back), MetaIoError::NONE);
    EXPECT_EQ(back.local, s.local);
    EXPECT_EQ(back.remote, s.remote);
    EXPECT_EQ(back.remote.extId, "remote");
    EXPECT_EQ(back.local.buffs.buffs.at(0).type, game::EnumBuffType::BUFF3);
    EXPECT_EQ(Hex(Write(back)), Hex(bytes));
}

TEST(SaveRecords, ResetEmptiesListsAndClearsScalars) {
    DataGame g = Populated();
    // The reset game must produce the same bytes as a new one, so a list left with entries or a
    // number left set would show.
    g.reset();
    EXPECT_EQ(Hex(Write(g)), kDefaultGame);
    DataSave s;
    s.local = Populated();
    s.reset();
    EXPECT_EQ(s.local, DataGame());
}

}  // namespace
