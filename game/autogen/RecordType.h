#pragma once

#include <cstdint>
#include <memory>

#include "game/meta/IMetaStruct.h"

namespace game {

// What the game knows about a record class at run time: its id, its name, its base record
// class (nullptr under BaseMetaStruct or for value types) and how to make an empty one.
struct RecordType {
    uint32_t class_id;
    const char* name;
    const RecordType* base;
    std::unique_ptr<metagen::IMetaStruct> (*create)();

    // True for other itself and for every record class below it.
    bool DerivesFrom(const RecordType& other) const {
        for (const RecordType* t = this; t != nullptr; t = t->base) {
            if (t == &other) {
                return true;
            }
        }
        return false;
    }
    template <class T>
    bool Is() const {
        return DerivesFrom(T::kType);
    }
};

}  // namespace game
