#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "tests/support/LogCapture.h"

namespace engine::test {

// A component that writes every hook it receives as "<name>.<Hook>" into a shared journal, and
// runs an optional action from inside a chosen hook (to change the world mid-callback).
class Recorder : public Component {
public:
    using Action = std::function<void(Recorder&)>;

    Recorder(std::vector<std::string>& journal, std::string label)
        : _journal(&journal), _label(std::move(label)) {}

    void OnCreate() override { Note("OnCreate", onCreate); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void OnStart() override { Note("OnStart", onStart); }
    void OnUpdate() override { Note("OnUpdate", onUpdate); }
    void OnLateUpdate() override { Note("OnLateUpdate", onLateUpdate); }
    // Fixed steps are counted, not journaled: how many fall in a frame depends on its length.
    void OnFixedUpdate() override { fixedDeltas.push_back(time().deltaTime); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

    Action onCreate, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    std::vector<float> fixedDeltas;

private:
    void Note(const char* hook, const Action& action) {
        _journal->push_back(_label + "." + hook);
        if (action) {
            Action running = action;  // the action may replace itself
            running(*this);
        }
    }

    std::vector<std::string>* _journal;
    std::string _label;
};

// Keeps only the journal entries of one hook, for tests that care about one kind of call.
inline std::vector<std::string> Only(const std::vector<std::string>& journal,
                                     std::string_view hook) {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        if (line.ends_with(hook)) {
            out.push_back(line);
        }
    }
    return out;
}

inline constexpr float kFrame = 1.0F / 60.0F;

}  // namespace engine::test
