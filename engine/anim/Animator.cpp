/*
 * Runs a state machine whose names are resolved once into indices, so that the check made each
 * frame reads small records instead of comparing strings. OnUpdate first lets TakeTransition enter
 * at most one new state, then Advance moves the clock and fires the events it passed. The values,
 * bindings and candidate lists are mutable caches, made on first need and bound again when the
 * number of states or transitions changes. While _settled is set, the search for a transition is
 * skipped, so whatever could make one hold must clear it. A bad name in a transition throws when
 * that transition is checked or taken, not when it is bound.
 */
#include "engine/anim/Animator.h"

#include <stdexcept>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/ProceduralMotion.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace {

// Used in error messages. The switch has no default, so compilers that warn about unhandled
// enumerators will point here when a kind is added.
const char* KindName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// These strings are the keys a template uses, so renaming one breaks existing templates even if
// the member keeps its name.
void AnimatorParameter::Describe(TypeBuilder& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultBool", &AnimatorParameter::defaultBool)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt);
}

void AnimationEventSpec::Describe(TypeBuilder& t) {
    t.Field("time", &AnimationEventSpec::time)
        .Field("name", &AnimationEventSpec::name)
        .Field("intParameter", &AnimationEventSpec::intParameter);
}

void AnimatorState::Describe(TypeBuilder& t) {
    t.Field("name", &AnimatorState::name)
        .Field("duration", &AnimatorState::duration)
        .Field("loop", &AnimatorState::loop)
        .Field("events", &AnimatorState::events)
        .Field("holdsUntilTrigger", &AnimatorState::holdsUntilTrigger);
}

void AnimatorCondition::Describe(TypeBuilder& t) {
    t.Field("parameter", &AnimatorCondition::parameter).Field("value", &AnimatorCondition::value);
}

void AnimatorTransition::Describe(TypeBuilder& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("intParameter", &AnimatorTransition::intParameter)
        .Field("intValue", &AnimatorTransition::intValue)
        .Field("boolParameter", &AnimatorTransition::boolParameter)
        .Field("boolValue", &AnimatorTransition::boolValue)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("conditions", &AnimatorTransition::conditions);
}

// Only the content lists and the initial state are described. Values, bindings and the playing
// state are derived from them at run time.
void Animator::Describe(TypeBuilder& t) {
    t.Field("_parameters", &Animator::_parameters)
        .Field("_states", &Animator::_states)
        .Field("_transitions", &Animator::_transitions)
        .Field("_initialState", &Animator::_initialState);
}

void Animator::Configure(std::vector<AnimatorParameter> parameters,
                         std::vector<AnimatorState> states,
                         std::vector<AnimatorTransition> transitions, std::string initialState) {
    _parameters = std::move(parameters);
    _states = std::move(states);
    _transitions = std::move(transitions);
    _initialState = std::move(initialState);
    // EnsureValues compares list sizes only, so new lists of the same length would keep the old
    // bindings without this. It also puts every parameter back to its default, which Reset alone
    // does not do.
    _valuesReady = false;
    EnsureValues();
    Reset();
}

// Const because getters may be the first to need the values. There are two cases: with values
// already made, only the names are bound again and the parameters keep what was set; otherwise the
// values are made from the defaults first.
void Animator::PrepareValues() const {
    if (_valuesReady) {
        if (_bound.size() != _transitions.size() || _stateNameId.size() != _states.size()) {
            Bind();  // the lists were replaced after the values were made
        }
        return;
    }
    _values.clear();
    for (const AnimatorParameter& p : _parameters) {
        _values.push_back(
            Value{StringToHash(p.name), p.type, p.defaultBool, p.defaultFloat, p.defaultInt});
    }
    _valuesReady = true;
    PlaceSlots();
    Bind();
}

void Animator::PlaceSlots() const {
    // Of the shifts that keep five bits of the id, the first that leaves the fewest parameters
    // without a slot of their own.
    constexpr uint8_t kLastShift = 32 - 5;
    // One more than any shift can leave, so the first shift tried is always accepted, even with no
    // parameters.
    size_t fewestLeft = _values.size() + 1;
    uint8_t best = 0;
    for (uint8_t shift = 0; shift <= kLastShift && fewestLeft != 0; ++shift) {
        uint32_t taken = 0;
        size_t left = 0;
        for (const Value& v : _values) {
            // Each of the 32 slots is one bit of taken, and a bit met twice counts as a clash. Ids
            // 5 and 37 both fall in slot 5 at shift 0, leaving one without a slot; at shift 1 they
            // give 2 and 18, so that shift wins and the search ends.
            const uint32_t bit = 1U << ((static_cast<uint32_t>(v.id) >> shift) % kSlots);
            left += (taken & bit) != 0 ? 1 : 0;
            taken |= bit;
        }
        if (left < fewestLeft) {
            fewestLeft = left;
            best = shift;
        }
    }
    // Must be stored before the loop below, because SlotOf reads it.
    _slotShift = best;
    _slotOf.fill(0);
    // A slot holds the index plus one in a byte, with 0 for empty, so index 254 is the last that
    // fits. Later parameters are still found by walking the list.
    for (size_t i = 0; i < _values.size() && i < 255; ++i) {
        uint8_t& slot = _slotOf[SlotOf(_values[i].id)];
        // The first parameter keeps a contested slot; the others are found by the walk in
        // FindParameter.
        if (slot == 0) {
            slot = static_cast<uint8_t>(i + 1);
        }
    }
}

// Resolves every name in the transitions and works out which of them can leave each state. It
// needs _values filled, since parameters become indices into it.
void Animator::Bind() const {
    _stateNameId.clear();
    for (const AnimatorState& state : _states) {
        // States that share a name share the index of the first one: Idle, Run, Run gives 0, 1, 1.
        // A transition from "Run" then leaves either of them.
        _stateNameId.push_back(IndexOfState(state.name));
    }
    _bound.clear();
    _conditions.clear();
    for (const AnimatorTransition& t : _transitions) {
        Bound b;
        b.from = t.from.empty() ? kAny : IndexOfState(t.from);
        // IndexOfState reports a missing name as -1, the same number as kAny. Without this step, a
        // misspelt start would become a transition from any state.
        if (b.from < 0 && !t.from.empty()) {
            b.from = kNone;  // no state has that name: the transition never starts
        }
        b.to = IndexOfState(t.to);
        b.toName = b.to >= 0 ? b.to : kNone;
        // An unknown target stays in the list as kNone, so TakeTransition can name it in an error
        // once the transition holds.
        if (b.to < 0) {
            b.to = kNone;
        }
        b.trigger = BindParameter(t.trigger, AnimatorParameterType::Trigger);
        b.intParameter = BindParameter(t.intParameter, AnimatorParameterType::Int);
        b.boolParameter = BindParameter(t.boolParameter, AnimatorParameterType::Bool);
        b.intValue = t.intValue;
        b.boolValue = t.boolValue;
        b.hasExitTime = t.hasExitTime;
        // All extra conditions lie in one flat list. Transitions with 2, 0 and 1 conditions start
        // at 0, 2 and 2.
        b.firstCondition = static_cast<uint32_t>(_conditions.size());
        b.conditionCount = static_cast<uint32_t>(t.conditions.size());
        for (const AnimatorCondition& c : t.conditions) {
            _conditions.push_back(
                {BindParameter(c.parameter, AnimatorParameterType::Bool), c.value});
        }
        _bound.push_back(b);
    }
    _candidates.clear();
    _candidatesOf.clear();
    for (size_t state = 0; state < _stateNameId.size(); ++state) {
        const int current = _stateNameId[state];
        _candidatesOf.push_back(static_cast<uint32_t>(_candidates.size()));
        for (size_t i = 0; i < _bound.size(); ++i) {
            const Bound& b = _bound[i];
            const bool leaves = b.from == kAny || b.from == current;
            const bool reentersOnly = b.toName == current && b.trigger == kAny;
            // A holding state drops the triggerless transitions that start from any state; those
            // that name it stay. An unusable trigger is kNone, not kAny, so its transition also
            // stays and reports its error when checked.
            const bool held =
                _states[state].holdsUntilTrigger && b.from == kAny && b.trigger == kAny;
            if (leaves && !reentersOnly && !held) {
                _candidates.push_back(static_cast<uint32_t>(i));
            }
        }
    }
    // The closing entry gives the last state an end, so the range [s, s + 1) works for every state
    // without a special case.
    _candidatesOf.push_back(static_cast<uint32_t>(_candidates.size()));
    _waitsOnTime.assign(_states.size(), 0);
    for (size_t state = 0; state < _states.size(); ++state) {
        for (uint32_t k = _candidatesOf[state]; k < _candidatesOf[state + 1]; ++k) {
            // Marks states where time alone can make a transition hold. TakeTransition must never
            // settle in these, since no setter would wake it.
            _waitsOnTime[state] |= _bound[_candidates[k]].hasExitTime ? 1 : 0;
        }
    }
    // The last look was made with the old bindings, so its result no longer counts.
    _settled = false;
}

// Tells "no parameter named" (kAny, nothing to check) from "named but missing or of another kind"
// (kNone). It does not throw, so one bad transition does not stop the others from being bound.
int Animator::BindParameter(const std::string& parameter, AnimatorParameterType type) const {
    if (parameter.empty()) {
        return kAny;
    }
    const int id = StringToHash(parameter);
    for (size_t i = 0; i < _values.size(); ++i) {
        if (_values[i].id == id) {
            return _values[i].type == type ? static_cast<int>(i) : kNone;
        }
    }
    return kNone;
}

const Animator::Value& Animator::BoundValue(int index, const std::string& parameter,
                                            AnimatorParameterType type) const {
    if (index < 0) {
        return Parameter(StringToHash(parameter), type);  // throws, naming what is wrong
    }
    return _values[static_cast<size_t>(index)];
}

void Animator::OnCreate() {
    EnsureValues();
    Reset();
}

// Leaves the values alone, so parameters and pending triggers last through a disable while the
// state starts over.
void Animator::OnEnable() {
    Reset();
}

void Animator::Reset() {
    int initial = _initialState.empty() ? 0 : IndexOfState(_initialState);
    // An unknown initial name falls back to the first state. Without states the index is -1, which
    // makes OnUpdate and TakeTransition return early.
    if (initial < 0 || _states.empty()) {
        initial = _states.empty() ? -1 : 0;
    }
    _state = initial;
    _stateTime = 0.0F;
    _fresh = true;
    _settled = false;
}

Animator::Value* Animator::FindParameter(int id) {
    // Only the values matter here: lists replaced since are bound again before the next
    // transition is looked for (TakeTransition), which is the first place that reads them.
    if (!_valuesReady) [[unlikely]] {
        PrepareValues();
    }
    // Different ids can share a slot, so the id is compared before the value is used. A mismatch
    // falls through to the walk, which also finds parameters that got no slot.
    if (const uint8_t slot = _slotOf[SlotOf(id)]; slot != 0) {
        Value& v = _values[slot - 1U];
        if (v.id == id) {
            return &v;
        }
    }
    for (Value& v : _values) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

const Animator::Value* Animator::FindParameter(int id) const {
    // Dropping const is harmless here because the other overload writes nothing but the mutable
    // caches.
    return const_cast<Animator*>(this)->FindParameter(id);
}

// The reference points into _values, so it must not be kept across a Configure, which builds them
// again.
Animator::Value& Animator::Parameter(int id, AnimatorParameterType type) {
    Value* v = FindParameter(id);
    if (v == nullptr || v->type != type) [[unlikely]] {
        ThrowBadParameter(v, id, type);
    }
    return *v;
}

void Animator::ThrowBadParameter(const Value* found, int id, AnimatorParameterType type) const {
    if (found == nullptr) {
        // Only the hash is known here; compare it with StringToHash of the expected name to find
        // the culprit.
        throw std::invalid_argument("Animator of '" + name() + "' has no parameter with hash " +
                                    std::to_string(id));
    }
    throw std::invalid_argument("Animator parameter of '" + name() + "' (hash " +
                                std::to_string(id) + ") is a " + KindName(found->type) +
                                ", not a " + KindName(type));
}

const Animator::Value& Animator::Parameter(int id, AnimatorParameterType type) const {
    return const_cast<Animator*>(this)->Parameter(id, type);
}

void Animator::SetInteger(int id, int value) {
    Value& v = Parameter(id, AnimatorParameterType::Int);
    // Writing the same number every frame leaves _settled alone, so the search for a transition
    // stays skipped.
    if (v.i != value) {
        v.i = value;
        _settled = false;
    }
}
void Animator::SetTrigger(int id) {
    Value& v = Parameter(id, AnimatorParameterType::Trigger);
    // A trigger stays set until a transition consumes it or ResetTrigger clears it; setting it
    // twice before then counts once.
    if (!v.b) {
        v.b = true;
        _settled = false;
    }
}
void Animator::ResetTrigger(int id) {
    Parameter(id, AnimatorParameterType::Trigger).b = false;  // takes no transition
}
bool Animator::GetBool(int id) const {
    return Parameter(id, AnimatorParameterType::Bool).b;
}
float Animator::GetFloat(int id) const {
    return Parameter(id, AnimatorParameterType::Float).f;
}
int Animator::GetInteger(int id) const {
    return Parameter(id, AnimatorParameterType::Int).i;
}
bool Animator::IsTriggerSet(int id) const {
    return Parameter(id, AnimatorParameterType::Trigger).b;
}

int Animator::IndexOfState(std::string_view stateName) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Naming the state already playing restarts it. Parameters and triggers are untouched, so the next
// update may take a transition before the state's events at time 0 have fired.
void Animator::Play(std::string_view state) {
    const int index = IndexOfState(state);
    if (index < 0) {
        throw std::invalid_argument("Animator of '" + name() + "' has no state '" +
                                    std::string(state) + "'");
    }
    Enter(index);
}

const std::string& Animator::currentStateName() const {
    // Gives the reference something to point at when there is no state. This local name hides the
    // class constant inside the function.
    static const std::string kNone;
    return _state >= 0 ? _states[static_cast<size_t>(_state)].name : kNone;
}

float Animator::normalizedTime() const {
    if (_state < 0) {
        return 0.0F;
    }
    const float duration = _states[static_cast<size_t>(_state)].duration;
    return duration > 0.0F ? _stateTime / duration : 1.0F;
}

// Fires nothing itself: _fresh leaves the events at time 0 to the next Advance. _settled is
// cleared because the new state has other candidates.
void Animator::Enter(int state) {
    _settled = false;
    _state = state;
    _stateTime = 0.0F;
    _fresh = true;
}

// The tests run in order and stop at the first that fails, so a bad parameter name further down
// throws only once the tests before it pass.
bool Animator::Holds(size_t i, int current) const {
    const Bound& b = _bound[i];
    if (b.from != kAny && b.from != current) {
        return false;
    }
    // Only a trigger may restart the playing state; anything else would re-enter every frame.
    if (b.toName == current && b.trigger == kAny) {
        return false;
    }
    // A parameter that could not be bound throws the error its name gives.
    auto value = [&](int index, std::string AnimatorTransition::*parameter,
                     AnimatorParameterType type) -> const Value& {
        return index >= 0 ? _values[static_cast<size_t>(index)]
                          : BoundValue(index, _transitions[i].*parameter, type);
    };
    if (b.trigger != kAny &&
        !value(b.trigger, &AnimatorTransition::trigger, AnimatorParameterType::Trigger).b) {
        return false;
    }
    if (b.intParameter != kAny &&
        value(b.intParameter, &AnimatorTransition::intParameter, AnimatorParameterType::Int).i !=
            b.intValue) {
        return false;
    }
    if (b.boolParameter != kAny &&
        value(b.boolParameter, &AnimatorTransition::boolParameter, AnimatorParameterType::Bool).b !=
            b.boolValue) {
        return false;
    }
    for (uint32_t k = b.firstCondition; k < b.firstCondition + b.conditionCount; ++k) {
        const BoundCondition& c = _conditions[k];
        const Value& v =
            c.parameter >= 0
                ? _values[static_cast<size_t>(c.parameter)]
                : BoundValue(c.parameter,
                             _transitions[i].conditions[k - b.firstCondition].parameter,
                             AnimatorParameterType::Bool);
        if (v.b != c.value) {
            return false;
        }
    }
    // Advance stops a state that does not loop exactly at its duration, so the comparison must
    // include equality: 0.2 plus 0.1 in a state of 0.25 rests at 0.25 and passes on the next
    // update. A duration of 0 passes at once.
    return !b.hasExitTime || _stateTime >= _states[static_cast<size_t>(_state)].duration;
}

void Animator::TakeTransition() {
    // Comes before the _settled test because binding again clears that flag, and before
    // _stateNameId and the candidates are read.
    EnsureValues();
    if (_state < 0) {
        return;
    }
    if (_settled) {
        return;
    }
    const int current = _stateNameId[static_cast<size_t>(_state)];
    const auto state = static_cast<size_t>(_state);
    for (uint32_t k = _candidatesOf[state]; k < _candidatesOf[state + 1]; ++k) {
        const size_t i = _candidates[k];
        if (!Holds(i, current)) {
            continue;
        }
        const Bound& b = _bound[i];
        // Checked before the trigger is consumed and the state changed, so the throw leaves the
        // machine as it was.
        if (b.to < 0) {
            throw std::invalid_argument("Animator of '" + name() + "' moves to unknown state '" +
                                        _transitions[i].to + "'");
        }
        // Only the trigger of the transition taken is consumed; others stay pending for later
        // states. The index is valid here, because Holds has already read the value through it.
        if (b.trigger != kAny) {
            _values[static_cast<size_t>(b.trigger)].b = false;
        }
        Enter(b.to);
        return;
    }
    // Nothing held: nothing will until a parameter or the state changes, or the state's clock
    // runs on where a transition waits for it.
    _settled = _waitsOnTime[state] == 0;
}

void Animator::OnUpdate() {
    if (_state < 0) {
        return;
    }
    // Done before the clock moves, so a state entered now gets this frame's whole delta and fires
    // its first events in the same frame.
    TakeTransition();
    Advance(time().deltaTime);
}

void Animator::Advance(float delta) {
    const AnimatorState& state = _states[static_cast<size_t>(_state)];
    const int playing = _state;
    // Events at exactly 0 belong to the frame that entered the state.
    const float from = _fresh ? -1.0F : _stateTime;
    // Cleared before any event fires, because a receiver that calls Play sets it again for the new
    // state.
    _fresh = false;
    float to = _stateTime + delta;
    if (state.loop && state.duration > 0.0F && to >= state.duration) {
        // Returning here keeps the lines below from writing the old state's clock over that of a
        // state a receiver has just entered.
        if (!FireBetween(state, from, state.duration) || _state != playing) {
            return;
        }
        // Takes off the whole laps. With a duration of 1, a clock of 0.9 and a delta of 0.3, the
        // events in (0.9, 1] fire first, then the clock becomes 0.2.
        to -= state.duration * static_cast<float>(static_cast<int>(to / state.duration));
        _stateTime = to;
        // Starting from -1 makes events at 0 due again on the new lap.
        FireBetween(state, -1.0F, to);
        return;
    }
    if (!state.loop && state.duration > 0.0F && to > state.duration) {
        // Once the clock rests here, the next frames cover an empty range, so an event at the very
        // end does not repeat.
        to = state.duration;  // a finished state rests at its end
    }
    // Stored before the events fire, so receivers read the new time and a Play from one of them is
    // not overwritten.
    _stateTime = to;
    FireBetween(state, from, to);
}

// Fires the events in (from, to]; false once a receiver turned the animator off or moved it.
bool Animator::FireBetween(const AnimatorState& state, float from, float to) {
    const int playing = _state;
    for (const AnimationEventSpec& e : state.events) {
        // An event at 0.5 fires in (0.4, 0.5] and not again in (0.5, 0.6]. Events due in the same
        // frame fire in the order listed, not by time.
        if (e.time > from && e.time <= to) {
            if (!Fire(e) || _state != playing) {
                return false;
            }
        }
    }
    return true;
}

bool Animator::Fire(const AnimationEventSpec& event) {
    const std::string& eventName = event.name;
    // Subscribers of OnEvent hear the event before the components on the object do.
    OnEvent.Raise(eventName);
    // The receivers as they are now, in a list kept between events: a footstep every few
    // frames must not cost an allocation. An event fired from inside a receiver lists its own.
    auto receivers = _receivers.Borrow();
    gameObject().GetComponents(*receivers);
    for (IAnimationEventReceiver* r : *receivers) {
        auto* c = dynamic_cast<Component*>(r);
        // Tested just before each call, so a receiver disabled by an earlier one is skipped. One
        // that is not a Component has no such state and is always called.
        if (c != nullptr && !c->isActiveAndEnabled()) {
            continue;
        }
        // Two captures: a std::function holds them without an allocation.
        world().Guard("OnAnimationEvent", c,
                      [r, &event] { r->OnAnimationIntEvent(event.name, event.intParameter); });
    }
    // False tells FireBetween that a receiver turned this animator off, which ends the remaining
    // events.
    return isActiveAndEnabled();
}

// The strings are the names templates use and may differ from the C++ ones: AnimationEventSpec
// goes by "AnimationEvent".
void RegisterAnimTypes(TypeRegistry& registry) {
    registry.RegisterEnum<AnimatorParameterType>({{"Bool", AnimatorParameterType::Bool},
                                                  {"Float", AnimatorParameterType::Float},
                                                  {"Int", AnimatorParameterType::Int},
                                                  {"Trigger", AnimatorParameterType::Trigger}});
    registry.RegisterStruct<AnimationCurve>("AnimationCurve")
        .RegisterStruct<AnimatorParameter>("AnimatorParameter")
        .RegisterStruct<AnimationEventSpec>("AnimationEvent")
        .RegisterStruct<AnimatorState>("AnimatorState")
        .RegisterStruct<AnimatorCondition>("AnimatorCondition")
        .RegisterStruct<AnimatorTransition>("AnimatorTransition")
        .Register<Animator>("Animator");
    RegisterProceduralMotionTypes(registry);
    RegisterSkeletonTypes(registry);
}

}  // namespace engine
