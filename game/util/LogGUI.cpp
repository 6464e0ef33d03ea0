/*
 * Builds the overlay's lines afresh on each call; the log text takes the first line even when
 * empty, so tracked values start at index 1.
 */
#include "game/util/LogGUI.h"

#include "game/util/Format.h"

namespace game {

std::vector<std::string> LogGUI::OverlayLines() const {
    std::vector<std::string> lines;
    lines.reserve(1 + _trackedInt.size() + _trackedFloat.size());
    lines.push_back(_log);
    for (const auto& [name, wrapper] : _trackedInt) {
        lines.push_back(Format("{0} {1}", name, wrapper.Value()));
    }
    for (const auto& [name, wrapper] : _trackedFloat) {
        lines.push_back(Format("{0} {1}", name, wrapper.Value()));
    }
    return lines;
}

}  // namespace game
