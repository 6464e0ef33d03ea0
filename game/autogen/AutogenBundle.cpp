/*
 * Creation goes through the matched RecordType's create pointer, so id2type alone decides which
 * ids work.
 */
#include "game/autogen/AutogenBundle.h"

namespace game {

std::unique_ptr<metagen::IMetaStruct> AutogenBundle::createById(uint32_t class_id) {
    const RecordType* type = id2type(class_id);
    return type != nullptr ? type->create() : nullptr;
}

}  // namespace game
