/*
 * Gives each object a process-wide id and a shared liveness record that can outlive it.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
uint64_t NextInstanceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Object::Object() : _anchor(std::make_shared<Anchor>()), _instanceId(NextInstanceId()) {}

Object::~Object() { _anchor->alive = false; }

}  // namespace engine
