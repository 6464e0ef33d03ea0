/*
 * Deep-copies a DataGame by reading the source's serialized form back into the target; clone() and
 * copy() both end in copyFrom().
 */
#include <stdexcept>

#include "game/autogen/AutogenBundle.h"
#include "game/autogen/DataRecords.h"
#include "game/meta/Meta.h"

namespace game {

void DataGame::copy(const metagen::IMetaStruct& other) {
    const auto* game = dynamic_cast<const DataGame*>(&other);
    // A source of another type throws here, before reset() has touched any field.
    if (game == nullptr) {
        throw std::invalid_argument("DataGame.copy: the source is not a DataGame");
    }
    copyFrom(*game);
}

void DataGame::copyFrom(const DataGame& other) {
    // The copy goes through the record's bytes, so it shares nothing with the source.
    metagen::MetaClone clone = metagen::Meta::PrepareForClone(other);
    // Set before syncFields runs, so that polymorphic records met in the read can be created from
    // their class ids.
    clone.ctx.factory = &AutogenBundle::createById;
    clone.ctx.reader->BeginContainer();
    reset();
    syncFields(clone.ctx);
    clone.ctx.reader->EndContainer();
}

std::unique_ptr<metagen::IMetaStruct> DataGame::clone() const {
    auto copy = std::make_unique<DataGame>();
    copy->copy(*this);
    return copy;
}

}  // namespace game
