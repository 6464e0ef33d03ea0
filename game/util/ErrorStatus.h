#pragma once

#include <string>

namespace game {

// An error code with its description; 0 and no description is success.
struct ErrorStatus {
    int error = 0;
    std::string msg;

    void Reset() {
        error = 0;
        msg.clear();
    }
    bool IsOk() const { return error == 0 && msg.empty(); }
};

}  // namespace game
