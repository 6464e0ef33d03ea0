#include <gtest/gtest.h>

#include <random>

#include "game/autogen/ConfRecords.h"
#include "game/autogen/DataRecords.h"
#include "tests/game/autogen/RecordIo.h"

namespace {

using namespace autogentest;
using game::DataSave;
using metagen::MetaIoError;
using metatest::Concat;

Bytes DefaultGame() {
    game::DataGame g;
    return Write(g);
}

Bytes PopulatedSave() {
    DataSave s;
    s.local.extId = "someone";
    s.local.player.name = "name";
    for (uint32_t i = 0; i < 20; ++i) {
        game::DataItem item;
        item.amount = i * 1000;
        item.protoId = 166039439 + i;
        s.local.inventory.purchased.push_back(item);
    }
    s.local.progress.sequence = {1, 2, 3, 300, 70000};
    s.local.progress.levelReward.progress = 0.75f;
    s.local.timeRewards.daily.nextRewardTime = "2024-01-02T03:04:05Z";
    s.local.buffs.buffs.resize(3);
    s.remote = s.local;
    return Write(s);
}

TEST(BadSaveInput, EveryCutOfAValidSaveFailsCleanly) {
    const Bytes full = PopulatedSave();
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        DataSave s;
        const MetaIoError err = Read(Bytes(full.begin(), full.begin() + n), s);
        EXPECT_TRUE(err == MetaIoError::FAIL_READ || err == MetaIoError::GENERIC)
            << metagen::MetaIoErrorName(err);
    }
    DataSave s;
    EXPECT_EQ(Read(full, s), MetaIoError::NONE);
}

TEST(BadSaveInput, MalformedSavesEndInTheirCode) {
    const Bytes game = DefaultGame();
    struct Case {
        const char* what;
        Bytes bytes;
        MetaIoError expected;
    };
    // A default game with its extId ("A0", byte 1) replaced.
    auto with_ext_id = [&](const Bytes& ext) {
        return Concat(Concat(B({0x92, 0x96}), ext), Bytes(game.begin() + 2, game.end()));
    };
    const Case cases[] = {
        {"nothing", {}, MetaIoError::FAIL_READ},
        {"nil", B({0xC0}), MetaIoError::TYPE_DONT_MATCH},
        {"a map", B({0x80}), MetaIoError::TYPE_DONT_MATCH},
        {"an 8-bit string", B({0xD9, 0x00}), MetaIoError::GENERIC},
        {"bin", B({0xC4, 0x00}), MetaIoError::GENERIC},
        {"a giant array", B({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}), MetaIoError::FAIL_READ},
        {"local is nil", Concat(B({0x92, 0xC0}), game), MetaIoError::TYPE_DONT_MATCH},
        {"remote missing", Concat(B({0x91}), game), MetaIoError::DATA_MISSING},
        {"remote missing at the end", Concat(B({0x92}), game), MetaIoError::FAIL_READ},
        {"extId claims 2 GiB", with_ext_id(B({0xDB, 0x7F, 0xFF, 0xFF, 0xFF})),
         MetaIoError::FAIL_READ},
        {"extId is a number", with_ext_id(B({0x05})), MetaIoError::TYPE_DONT_MATCH},
        {"a cut container header", B({0x92, 0xDA, 0x00}), MetaIoError::GENERIC},
        {"a cut float", B({0x92, 0xCA, 0x00}), MetaIoError::GENERIC},
        {"a game of five fields",
         Concat(Concat(B({0x92, 0x95}), Bytes(game.begin() + 1, game.end() - 2)), game),
         MetaIoError::DATA_MISSING},
        {"a purchased list claiming 65535 items",
         Concat(Concat(B({0x92, 0x96, 0xA0, 0x92, 0x00, 0xA0, 0x92, 0xDC, 0xFF, 0xFF}),
                       Bytes(game.begin() + 7, game.end())),
                game),
         MetaIoError::FAIL_READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataSave s;
        EXPECT_EQ(metagen::MetaIoErrorName(Read(c.bytes, s)), metagen::MetaIoErrorName(c.expected));
    }
}

TEST(BadSaveInput, RandomAndMutatedBytesEndInACode) {
    std::mt19937 random(1234);
    const Bytes valid = PopulatedSave();
    for (int round = 0; round < 4000; ++round) {
        Bytes bytes;
        if (round % 2 == 0) {
            bytes.resize(random() % 96);
            for (uint8_t& b : bytes) {
                b = static_cast<uint8_t>(random());
            }
            if (!bytes.empty()) {
                bytes[0] = 0x92;
            }
        } else {
            bytes = valid;
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            }
        }
        DataSave s;
        MetaIoError err = MetaIoError::NONE;
        ASSERT_NO_THROW(err = Read(bytes, s)) << Hex(bytes);
        (void)err;
    }
}

TEST(BadConfInput, PolymorphicItemsOfUnknownOrForeignClassesFail) {
    const Bytes game = DefaultGame();
    const struct {
        const char* what;
        Bytes item;
        MetaIoError expected;
    } cases[] = {
        {"class id 0", B({0x91, 0x00}), MetaIoError::TYPE_DONT_MATCH},
        {"a ConfBase", B({0x93, 0xCE, 0x0A, 0x80, 0x44, 0xEF, 0x00, 0xA0}), MetaIoError::GENERIC},
        {"a DataGame",
         Concat(B({0x97, 0xCE, 0x03, 0x88, 0x04, 0xAB}), Bytes(game.begin() + 1, game.end())),
         MetaIoError::GENERIC},
        {"no class id", B({0x90}), MetaIoError::DATA_MISSING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ConfBaseShop: id, strid, shopType, then a list of one polymorphic item.
        const Bytes shop = Concat(B({0x94, 0x01, 0xA0, 0x00, 0x91}), c.item);
        game::ConfBaseShop read;
        EXPECT_EQ(metagen::MetaIoErrorName(Read(shop, read)), metagen::MetaIoErrorName(c.expected));
    }
}

}  // namespace
