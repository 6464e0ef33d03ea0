#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ScratchPool.h"

namespace engine {

class TypeBuilder;
class TypeRegistry;

enum class AnimatorParameterType : uint8_t { Bool, Float, Int, Trigger };

// A named parameter of an animator, with its starting value.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    bool defaultBool = false;
    float defaultFloat = 0.0F;
    int defaultInt = 0;
    static void Describe(TypeBuilder& t);
};

// A named event fired once each time a state's clock passes `time` (seconds into the state).
// intParameter goes with it to the receivers (which foot touched down, ...).
struct AnimationEventSpec {
    float time = 0.0F;
    std::string name;
    int intParameter = 0;
    static void Describe(TypeBuilder& t);
};

struct AnimatorState {
    std::string name;
    float duration = 0.0F;  // seconds; 0 is a state that only waits for a transition
    bool loop = false;
    std::vector<AnimationEventSpec> events;
    // Only a transition with a trigger, or one that names this state as its start, leaves it:
    // a dance at the finish is not cut short by the racer's movement flags.
    bool holdsUntilTrigger = false;
    static void Describe(TypeBuilder& t);
};

// One more bool a transition waits for, beside its own boolParameter.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
    static void Describe(TypeBuilder& t);
};

// A move from one state (empty `from`: any state) to another. It fires when every condition
// it names holds: its trigger is set (and is then consumed), an int parameter equals a value,
// a bool parameter has a value, the current state has run its whole duration.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::string intParameter;
    int intValue = 0;
    std::string boolParameter;
    bool boolValue = true;
    bool hasExitTime = false;
    std::vector<AnimatorCondition> conditions;  // every one must hold as well
    static void Describe(TypeBuilder& t);
};

// Receives the named events of the animator on its own object ("AnimationComplete", a
// footstep, ...). Components implement it beside deriving from Component.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view name) = 0;
    // The same event with its int parameter; a receiver that needs it overrides this one.
    virtual void OnAnimationIntEvent(std::string_view name, int intParameter) {
        static_cast<void>(intParameter);
        OnAnimationEvent(name);
    }
};

// A small state machine of timed states driven by named parameters. It moves nothing itself:
// it keeps which state is playing and for how long, and fires the states' events to the
// object's IAnimationEventReceiver components and to OnEvent. Each frame (OnUpdate) it first
// takes at most one transition, in the order listed, then advances the state's clock by the
// scaled frame time and fires the events passed.
//
// Parameters are reached by name or by StringToHash(name). Using a parameter the animator does
// not define, or with the wrong kind, throws std::invalid_argument: a template that misses one
// is a content error that must not go unnoticed. Disabling the object keeps parameters and
// pending triggers; enabling it again starts from the initial state.
//
// In a template (a window that slides in, and reports the end of its close animation):
//   { "type": "Animator",
//     "_parameters": [ { "name": "OpenTrigger", "type": "Trigger" },
//                      { "name": "Animation", "type": "Int" } ],
//     "_states": [ { "name": "Idle" }, { "name": "Open", "duration": 0.25 },
//                  { "name": "Close", "duration": 0.25,
//                    "events": [ { "time": 0.25, "name": "AnimationComplete" } ] } ],
//     "_transitions": [ { "to": "Open", "trigger": "OpenTrigger", "intParameter": "Animation",
//                         "intValue": 2 } ] }
class Animator : public Component {
public:
    // FNV-1a of the name; stable across runs and builds, so hashes may be kept in statics.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261U;
        for (const char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619U;
        }
        return static_cast<int>(h);
    }

    Event<const std::string&> OnEvent;

    // Inline where the parameter sits in its slot with the kind asked for: the usual case,
    // set every frame for every racer; anything else takes the full lookup and its errors.
    void SetBool(int id, bool value) {
        Value* v = SlottedParameter(id, AnimatorParameterType::Bool);
        if (v == nullptr) [[unlikely]] {
            v = &Parameter(id, AnimatorParameterType::Bool);
        }
        if (v->b != value) {
            v->b = value;
            _settled = false;
        }
    }
    void SetFloat(int id, float value) {
        Value* v = SlottedParameter(id, AnimatorParameterType::Float);
        if (v == nullptr) [[unlikely]] {
            v = &Parameter(id, AnimatorParameterType::Float);
        }
        v->f = value;
    }
    void SetInteger(int id, int value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool GetBool(int id) const;
    float GetFloat(int id) const;
    int GetInteger(int id) const;
    bool IsTriggerSet(int id) const;
    bool HasParameter(int id) const { return FindParameter(id) != nullptr; }

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

    // Jumps to a state by name at once (time 0); throws std::invalid_argument for an unknown one.
    void Play(std::string_view state);
    const std::string& currentStateName() const;
    float currentStateTime() const { return _stateTime; }
    // The state's clock over its duration, 0..1 (1 for a state without duration).
    float normalizedTime() const;

    // Content set up by code instead of a template; resets the machine to the initial state.
    void Configure(std::vector<AnimatorParameter> parameters, std::vector<AnimatorState> states,
                   std::vector<AnimatorTransition> transitions, std::string initialState = {});

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    static void Describe(TypeBuilder& t);

private:
    struct Value {
        int id = 0;
        AnimatorParameterType type = AnimatorParameterType::Trigger;
        bool b = false;
        float f = 0.0F;
        int i = 0;
    };

    // A transition with its names resolved against the states and parameters: what Holds
    // checks every frame without comparing or hashing a string.
    struct Bound {
        int from = kAny;     // the state's name id, or kAny
        int to = kNone;      // the state's index (kNone: unknown, an error once taken)
        int toName = kNone;  // the target's name id
        int trigger = kAny;  // the parameter's index, kAny for none, kNone when unusable
        int intParameter = kAny;
        int boolParameter = kAny;
        // The transition's own values, kept here so that the check reads one small record.
        int intValue = 0;
        bool boolValue = true;
        bool hasExitTime = false;
        // The extra conditions: _conditions[firstCondition .. firstCondition + conditionCount).
        uint32_t firstCondition = 0;
        uint32_t conditionCount = 0;
    };
    struct BoundCondition {
        int parameter = kNone;  // the bool's index, kNone when unusable
        bool value = true;
    };
    static constexpr int kAny = -1;
    static constexpr int kNone = -2;

    void Reset();
    void Bind() const;
    int BindParameter(const std::string& name, AnimatorParameterType type) const;
    // The value of a bound parameter; an unusable one throws the error its name would.
    const Value& BoundValue(int index, const std::string& name, AnimatorParameterType type) const;
    Value* FindParameter(int id);
    // The parameter in id's slot when its values are made and it is of that kind, else none.
    Value* SlottedParameter(int id, AnimatorParameterType type) {
        if (!_valuesReady) {
            return nullptr;
        }
        const uint8_t slot = _slotOf[SlotOf(id)];
        if (slot == 0) {
            return nullptr;
        }
        Value& v = _values[slot - 1U];
        return v.id == id && v.type == type ? &v : nullptr;
    }
    const Value* FindParameter(int id) const;
    Value& Parameter(int id, AnimatorParameterType type);
    const Value& Parameter(int id, AnimatorParameterType type) const;
    // The error of a parameter that is missing (found: none) or of another kind.
    [[noreturn]] void ThrowBadParameter(const Value* found, int id,
                                        AnimatorParameterType type) const;
    int IndexOfState(std::string_view name) const;
    // Whether transition i holds while a state with the name id current plays.
    bool Holds(size_t i, int current) const;
    void TakeTransition();
    void Enter(int state);
    void Advance(float delta);
    bool FireBetween(const AnimatorState& state, float from, float to);
    bool Fire(const AnimationEventSpec& event);

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _initialState;  // empty: the first state

    mutable std::vector<Value> _values;
    mutable std::vector<Bound> _bound;  // one per transition
    mutable std::vector<BoundCondition> _conditions;
    mutable std::vector<int> _stateNameId;  // per state: the first state of the same name
    int _state = -1;
    float _stateTime = 0.0F;
    bool _fresh = false;  // the state was just entered: events at time 0 are still due
    // Per state, the transitions that can leave it, in their order: those from any state or
    // from one of its name, less those that would only re-enter it without a trigger.
    // State s's are _candidates[_candidatesOf[s] .. _candidatesOf[s + 1]).
    mutable std::vector<uint32_t> _candidates;
    // A parameter's place in _values plus one by five bits of its id (0: look through them
    // all): parameters are set by id every frame. The bits are the ones, from _slotShift up,
    // that tell this animator's parameters apart best, so a lookup rarely walks the list.
    static constexpr size_t kSlots = 32;
    mutable std::array<uint8_t, kSlots> _slotOf{};
    mutable uint8_t _slotShift = 0;
    size_t SlotOf(int id) const { return (static_cast<uint32_t>(id) >> _slotShift) % kSlots; }
    void PlaceSlots() const;
    mutable std::vector<uint32_t> _candidatesOf;
    mutable std::vector<uint8_t> _waitsOnTime;  // per state: a candidate has an exit time
    // No transition held at the last look and nothing they read has changed since.
    mutable bool _settled = false;
    mutable bool _valuesReady = false;
    ScratchPool<IAnimationEventReceiver*> _receivers;  // kept for reuse between events
    // Makes the values and binds the names once, and again after the lists were replaced.
    void EnsureValues() const {
        if (!_valuesReady || _bound.size() != _transitions.size() ||
            _stateNameId.size() != _states.size()) {
            PrepareValues();
        }
    }
    void PrepareValues() const;
};

void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
