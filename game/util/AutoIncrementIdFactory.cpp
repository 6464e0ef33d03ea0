/*
 * Increments before returning, so the counter holds the highest id issued or recognised since the
 * last reset.
 */
#include "game/util/AutoIncrementIdFactory.h"

#include <limits>
#include <stdexcept>

namespace game {

uint32_t AutoIncrementIdFactory::NextId() {
    if (_currentID == std::numeric_limits<uint32_t>::max()) {
        throw std::overflow_error("AutoIncrementIdFactory: no ids left");
    }
    return ++_currentID;
}

}  // namespace game
