/*
 * Builds and throws the error for a failed dereference, telling a destroyed object apart from a
 * reference never set.
 */
#include "engine/core/MissingReferenceError.h"

#include <string>

#include "engine/core/TypeNames.h"

namespace engine {

void ThrowMissingReference(const std::type_info& type, bool wasSet) {
    const std::string name = DemangledName(type);
    throw MissingReferenceError(wasSet ? "The " + name + " behind this reference has been destroyed"
                                       : "The " + name + " reference is not set");
}

}  // namespace engine
