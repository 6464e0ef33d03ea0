#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/util/Text.h"
#include "game/util/ValueWrapper.h"

namespace game {

// The developer overlay: free text plus named values read live each time it is shown. This
// holds what the overlay shows; drawing it is the immediate-mode UI's job.
class LogGUI : public engine::Component {
public:
    static constexpr int kFontSize = 30;

    LogGUI() { _trackedFloat.reserve(10); }

    // Appends the message's text to the overlay's text, as it is (no line break added).
    void Log(const Message& message) { _log.append(message.text()); }
    // Shows target under name; tracking a name again replaces its wrapper.
    void Track(const std::string& name, ValueWrapper<int> target) {
        Put(_trackedInt, name, std::move(target));
    }
    void Track(const std::string& name, ValueWrapper<float> target) {
        Put(_trackedFloat, name, std::move(target));
    }

    const std::string& text() const { return _log; }
    // What the overlay shows: the text, then "name value" per tracked int and then per tracked
    // float, each in the order first tracked. Values are read now.
    std::vector<std::string> OverlayLines() const;

private:
    template <class T>
    using Tracked = std::vector<std::pair<std::string, ValueWrapper<T>>>;

    template <class T>
    static void Put(Tracked<T>& tracked, const std::string& name, ValueWrapper<T> target) {
        for (auto& [existing, wrapper] : tracked) {
            if (existing == name) {
                wrapper = std::move(target);
                return;
            }
        }
        tracked.emplace_back(name, std::move(target));
    }

    std::string _log;
    Tracked<int> _trackedInt;
    Tracked<float> _trackedFloat;
};

}  // namespace game
