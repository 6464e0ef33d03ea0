// Work posted to the world from other threads: run once each, in post order per thread, on
// the thread that steps the world, at the posted-work stage of the frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

struct Ran {
    int poster;
    int sequence;
    std::thread::id thread;
};

TEST(PostTest, PostsFromManyThreadsRunOnceInOrderOnTheSteppingThread) {
    constexpr int kPosters = 4;
    constexpr int kPostsEach = 2000;
    World world;
    std::vector<Ran> ran;  // touched by posted work only, so by the stepping thread alone
    std::atomic<int> started{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&world, &ran, &started, p] {
            ++started;
            for (int i = 0; i < kPostsEach; ++i) {
                world.Post([&ran, p, i] { ran.push_back({p, i, std::this_thread::get_id()}); });
                if (i % 97 == 0) {
                    std::this_thread::yield();  // let frames fall between posts
                }
            }
        });
    }
    // Step while the posters post, then once more for whatever came in last.
    while (started < kPosters || ran.size() < static_cast<size_t>(kPosters * kPostsEach)) {
        world.Step(kFrame);
        if (world.frameCount() > 1'000'000) {
            break;
        }
    }
    for (std::thread& t : posters) {
        t.join();
    }
    world.Step(kFrame);

    ASSERT_EQ(ran.size(), static_cast<size_t>(kPosters * kPostsEach));
    std::vector<int> next(kPosters, 0);
    for (const Ran& r : ran) {
        EXPECT_EQ(r.thread, std::this_thread::get_id());
        ASSERT_EQ(r.sequence, next[static_cast<size_t>(r.poster)])
            << "poster " << r.poster << " out of order";
        ++next[static_cast<size_t>(r.poster)];
    }
    EXPECT_EQ(next, std::vector<int>(kPosters, kPostsEach));
}

Routine WaitFor(const bool& flag, std::vector<std::string>& journal) {
    co_await Until{[&flag] { return flag; }};
    journal.push_back("routine");
}

TEST(PostTest, WorkRunsAfterUpdateAndBeforeRoutinesAsTheRunningWorld) {
    std::vector<std::string> journal;
    World world;
    World later;  // the newest world, which posted work must not mistake for its own
    Recorder& r = world.CreateGameObject("A").AddComponent<Recorder>(journal, "a");
    bool arrived = false;
    r.StartRoutine(WaitFor(arrived, journal));
    world.Step(kFrame);  // starts the component
    journal.clear();
    World* seen = nullptr;
    world.Post([&] {
        journal.push_back("posted");
        arrived = true;
        seen = &World::Current();
    });
    world.Step(kFrame);
    EXPECT_THAT(Only(journal, "OnUpdate"), ElementsAre("a.OnUpdate"));
    EXPECT_THAT(journal, ElementsAre("a.OnUpdate", "posted", "routine", "a.OnLateUpdate"));
    EXPECT_EQ(seen, &world);
}

TEST(PostTest, ThrowingWorkIsLoggedAndTheRestStillRuns) {
    LogCapture log;
    World world;
    std::vector<int> ran;
    world.Post([&] { ran.push_back(1); });
    world.Post([] { throw std::runtime_error("posted failure"); });
    world.Post([&] {
        ran.push_back(3);
        world.Post([&] { ran.push_back(4); });  // waits for the next frame
    });
    world.Step(kFrame);
    EXPECT_THAT(ran, ElementsAre(1, 3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "posted failure"));
    world.Step(kFrame);
    EXPECT_THAT(ran, ElementsAre(1, 3, 4));
    world.Step(kFrame);
    EXPECT_THAT(ran, ElementsAre(1, 3, 4)) << "each item runs once";
}

TEST(PostTest, WorkLeftWhenTheWorldGoesIsDroppedUnrun) {
    auto owner = std::make_shared<int>(0);
    bool ran = false;
    {
        World world;
        world.Post([owner, &ran] { ran = true; });
        EXPECT_EQ(owner.use_count(), 2);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(owner.use_count(), 1) << "its captures are released with the world";
}

}  // namespace
}  // namespace engine::test
