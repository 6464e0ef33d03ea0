#pragma once

#include <cstdint>

namespace game {

// Hands out increasing ids starting at 1; ids read back from saved data are recognised so that
// new ones never repeat them.
class AutoIncrementIdFactory {
public:
    // The next id. Raises std::overflow_error instead of wrapping round to ids already given.
    uint32_t NextId();
    uint32_t PeekId() const { return _currentID; }
    void Recognize(uint32_t existing_id) {
        if (_currentID < existing_id) {
            _currentID = existing_id;
        }
    }
    void Reset() { _currentID = 0; }

private:
    uint32_t _currentID = 0;
};

}  // namespace game
