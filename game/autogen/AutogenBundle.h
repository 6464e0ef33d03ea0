#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "game/autogen/RecordType.h"
#include "game/meta/IMetaStruct.h"

namespace game {

// The one table that ties class ids to record classes: every configuration record and
// DataGame. It is the factory of every read pass that may meet polymorphic records.
class AutogenBundle {
public:
    // A new record (at its defaults) of the class with that id, or nullptr for any other id.
    static std::unique_ptr<metagen::IMetaStruct> createById(uint32_t class_id);
    // The record class with that id, or nullptr.
    static const RecordType* id2type(uint32_t class_id);
    // Every class of the table, in schema order.
    static std::span<const RecordType* const> Types();
};

}  // namespace game
