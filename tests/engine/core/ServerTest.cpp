// Servers: found by the interface their back end names, run by stage whatever order they were
// added in; and values kept per world.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine::test {
namespace {

using Trace = std::vector<std::string>;

class Speaker : public Server {
public:
    using ServerInterface = Speaker;
    virtual std::string Name() const = 0;
};

class SilentSpeaker final : public Speaker {
public:
    ServerStage stage() const override { return ServerStage::Audio; }
    std::string Name() const override { return "silent"; }
};

// One type per stage: a world holds one server of each type.
template <ServerStage Stage>
class Recorder : public Server {
public:
    Recorder(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}
    ServerStage stage() const override { return Stage; }
    void OnLateUpdate(World& /*world*/) override { _trace.push_back(_name); }

private:
    std::string _name;
    Trace& _trace;
};

TEST(ServerTest, ABackEndAddedAsItselfIsFoundAsItsInterface) {
    World world;
    SilentSpeaker& added = world.AddServer(std::make_unique<SilentSpeaker>());
    ASSERT_EQ(world.GetServer<Speaker>(), &added);
    EXPECT_EQ(world.GetServer<Speaker>()->Name(), "silent");
    EXPECT_EQ(world.GetServer<SilentSpeaker>(), &added);
    EXPECT_EQ(world.GetServer<Recorder<ServerStage::Ui>>(), nullptr);
}

TEST(ServerTest, ASecondBackEndOfOneInterfaceIsRefused) {
    World world;
    world.AddServer(std::make_unique<SilentSpeaker>());
    EXPECT_THROW(world.AddServer<Speaker>(std::make_unique<SilentSpeaker>()), std::logic_error);
}

TEST(ServerTest, HooksRunByStageNotByTheOrderServersWereAdded) {
    for (bool reversed : {false, true}) {
        Trace trace;
        World world;
        auto ui = std::make_unique<Recorder<ServerStage::Ui>>("ui", trace);
        auto tweens = std::make_unique<Recorder<ServerStage::Tweens>>("tweens", trace);
        auto render = std::make_unique<Recorder<ServerStage::Render>>("render", trace);
        if (reversed) {
            world.AddServer(std::move(render));
            world.AddServer(std::move(ui));
            world.AddServer(std::move(tweens));
        } else {
            world.AddServer(std::move(tweens));
            world.AddServer(std::move(ui));
            world.AddServer(std::move(render));
        }
        world.Step(1.0F / 60);
        EXPECT_EQ(trace, (Trace{"tweens", "ui", "render"})) << "reversed " << reversed;
    }
}

struct Tally {
    int count = 0;
};

TEST(ServerTest, LocalValuesBelongToOneWorld) {
    World first;
    first.Local<Tally>().count = 3;
    EXPECT_EQ(first.Local<Tally>().count, 3);
    {
        World second;
        EXPECT_EQ(second.Local<Tally>().count, 0);
        second.Local<Tally>().count = 7;
    }
    EXPECT_EQ(first.Local<Tally>().count, 3);
    World third;
    EXPECT_EQ(third.Local<Tally>().count, 0);
}

struct OtherTally {
    int count = 0;
};

// Locals live in slots indexed per type: two types must never share one, whichever asks first.
TEST(ServerTest, LocalValuesOfDifferentTypesKeepTheirOwnSlots) {
    World world;
    world.Local<OtherTally>().count = 5;
    world.Local<Tally>().count = 2;
    EXPECT_EQ(world.Local<OtherTally>().count, 5);
    EXPECT_EQ(world.Local<Tally>().count, 2);
    World fresh;
    fresh.Local<Tally>().count = 9;
    EXPECT_EQ(fresh.Local<OtherTally>().count, 0);
    EXPECT_EQ(world.Local<Tally>().count, 2);
}

struct TeardownLog {
    std::vector<std::string> gone;
};

template <int N>
struct NoisyLocal {
    std::vector<std::string>* log = nullptr;
    ~NoisyLocal() {
        if (log != nullptr) {
            log->push_back("local " + std::to_string(N));
        }
    }
};

// A local made later may lean on one made earlier (a facade holding a registry): the newest
// goes first, and a destructor that asks the world for a local does not break the teardown.
TEST(ServerTest, LocalValuesGoNewestFirstWithTheWorld) {
    TeardownLog log;
    struct AsksOnTeardown {
        World* world = nullptr;
        ~AsksOnTeardown() {
            if (world != nullptr) {
                world->Local<Tally>().count += 1;
            }
        }
    };
    {
        World world;
        world.Local<NoisyLocal<1>>().log = &log.gone;
        world.Local<NoisyLocal<2>>().log = &log.gone;
        world.Local<AsksOnTeardown>().world = &world;
        world.Local<NoisyLocal<3>>().log = &log.gone;
    }
    EXPECT_EQ(log.gone, (std::vector<std::string>{"local 3", "local 2", "local 1"}));
}

}  // namespace
}  // namespace engine::test
