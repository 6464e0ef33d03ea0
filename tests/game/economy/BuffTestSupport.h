/*
 * Builds buff configuration records in memory, so tests can state prices directly; the three-buff
 * set is made by calling the record builder with a three-level, a two-level and an empty price
 * list.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/autogen/ConfRecords.h"

namespace game::test {

inline ConfBuff MakeBuff(EnumBuffType type, std::initializer_list<uint32_t> prices,
                         std::string title = "buff", std::string icon = "") {
    ConfBuff buff;
    buff.buffType = type;
    float value = 1.0F;
    for (uint32_t price : prices) {
        ConfBuffLevel level;
        level.price = price;
        // The running value is raised before it is stored, so the first level holds about 1.1 and
        // the second 1.2.
        level.value = value += 0.1F;
        buff.progression.levels.push_back(level);
    }
    buff.view.title = std::move(title);
    buff.view.icon = std::move(icon);
    return buff;
}

// Speed: three levels at 100, 250, 500 coins; Coins: two at 150, 300; Empty: none.
inline ConfGameBuffs ThreeBuffs() {
    ConfGameBuffs conf;
    conf.buffs = {MakeBuff(EnumBuffType::BUFF1, {100, 250, 500}, "Speed", "UI/Buffs/Speed"),
                  MakeBuff(EnumBuffType::BUFF2, {150, 300}, "Coins"),
                  MakeBuff(EnumBuffType::BUFF3, {}, "Empty")};
    return conf;
}

}  // namespace game::test
