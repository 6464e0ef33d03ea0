#pragma once

#include <functional>
#include <stdexcept>
#include <utility>

namespace game {

// A value reached through a getter and an optional setter, so that an overlay can show and
// change a field it does not own.
template <class T>
class ValueWrapper {
public:
    ValueWrapper() = default;
    ValueWrapper(std::function<T()> get, std::function<void(T)> set = {})
        : _get(std::move(get)), _set(std::move(set)) {}

    bool HasValue() const { return static_cast<bool>(_get); }
    // Raises std::logic_error when the wrapper has no getter.
    T Value() const {
        if (!_get) {
            throw std::logic_error("ValueWrapper: no getter");
        }
        return _get();
    }
    // Raises std::logic_error when the wrapper is read-only.
    void SetValue(T value) const {
        if (!_set) {
            throw std::logic_error("ValueWrapper: the value is read-only");
        }
        _set(std::move(value));
    }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
};

}  // namespace game
