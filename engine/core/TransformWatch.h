#pragma once

namespace engine {

class Transform;

// A flag that a transform raises whenever its world placement may have changed: its own
// local position, rotation or scale was set, an ancestor's was, or it was moved under another
// parent. Whoever keeps something derived from the world pose (a physics shape, a bounding
// box) watches the transform instead of reading the pose again to see whether it moved, and
// clears the flag once it has caught up. Raised conservatively: setting a field to the value
// it already had raises it too.
//
// A watch is linked into the transform it watches (Transform::AddWatch) and must be taken
// out (Transform::RemoveWatch) before either of them goes away.
class TransformWatch {
public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    bool changed = false;

    Transform* watched() const { return _watched; }
    // Called with owner each time the flag goes up from down, so a keeper of many watches
    // can list the raised ones instead of looking at all of them.
    void OnRaise(void (*raised)(void* owner), void* owner) {
        _raised = raised;
        _owner = owner;
    }

private:
    friend class Transform;
    Transform* _watched = nullptr;
    TransformWatch* _next = nullptr;  // the next watch on the same transform
    void (*_raised)(void*) = nullptr;
    void* _owner = nullptr;
};

}  // namespace engine
