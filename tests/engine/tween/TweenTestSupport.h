#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenServer.h"

namespace engine::test {

// A world with a tween server, stepped in quarter seconds (exact in binary, so loop
// boundaries fall where the arithmetic says).
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.25F;

    void Run(int frames, float dt = kStep) {
        for (int i = 0; i < frames; ++i) {
            world.Step(dt);
        }
    }
    // A float the tweens drive, read back by the tests.
    auto Get(float& v) {
        return [&v] { return v; };
    }
    auto Set(float& v) {
        return [&v](const float& x) { v = x; };
    }

    World world;
    TweenServer& tweens = world.AddServer(std::make_unique<TweenServer>(world));
    std::vector<std::string> journal;
};

}  // namespace engine::test
