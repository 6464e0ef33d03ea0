// Sequences: placement by append, join, insert and intervals; callbacks in time order; start
// values read when the timeline reaches a tween; loops; easing of the whole timeline.

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::test {
namespace {

class SequenceTest : public TweenFixture {
protected:
    Tween Linear(float& v, float to, float duration) {
        return tweens.FromTo(Set(v), 0.0F, to, duration).SetEase(Ease::Linear);
    }
    auto Note(const char* what) {
        return [this, what] { journal.emplace_back(what); };
    }
};

TEST_F(SequenceTest, PlacesTweensByAppendJoinInsertAndIntervals) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0F, 1.0F))     // 0 .. 1
        .Join(Linear(b, 1.0F, 0.5F))    // 0 .. 0.5
        .AppendInterval(0.5F)           // 1 .. 1.5
        .Append(Linear(d, 1.0F, 1.0F))  // 1.5 .. 2.5
        .Insert(0.25F, Linear(c, 1.0F, 0.25F));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5F);
    Run(1);
    EXPECT_FLOAT_EQ(a, 0.25F);
    EXPECT_FLOAT_EQ(b, 0.5F);
    EXPECT_FLOAT_EQ(c, 0.0F);
    Run(1);
    EXPECT_FLOAT_EQ(b, 1.0F);
    EXPECT_FLOAT_EQ(c, 1.0F);
    Run(4);  // 1.5 s: the interval is over, d just begins
    EXPECT_FLOAT_EQ(a, 1.0F);
    EXPECT_FLOAT_EQ(d, 0.0F);
    Run(2);
    EXPECT_FLOAT_EQ(d, 0.5F);
    Run(2);
    EXPECT_FLOAT_EQ(d, 1.0F);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksFireOnceEachInTimeOrderEvenInOneLongFrame) {
    Sequence s = tweens.CreateSequence();
    float a = 0;
    s.AppendCallback(Note("start"))
        .Append(Linear(a, 1.0F, 1.0F))
        .AppendCallback(Note("end"))
        .InsertCallback(0.5F, Note("middle"))
        .OnComplete(Note("complete"));
    s.SetUpdate(true);  // unscaled time is not clamped: one frame covers everything
    world.Step(5.0F);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "middle", "end", "complete"}));
    EXPECT_FLOAT_EQ(a, 1.0F);
    Run(4);
    EXPECT_EQ(journal.size(), 4U);
}

TEST_F(SequenceTest, ANestedTweenReadsItsStartWhenTheTimelineReachesIt) {
    float v = 0.0F;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.FromTo(Set(v), 0.0F, 1.0F, 1.0F).SetEase(Ease::Linear))
        .Append(tweens.To(Get(v), Set(v), 5.0F, 1.0F).SetEase(Ease::Linear));
    Run(6);
    EXPECT_FLOAT_EQ(v, 3.0F);  // from 1 (where the first left it), not from 0
}

TEST_F(SequenceTest, ChildDelaysAndNestedSequencesKeepTheirPlace) {
    float a = 0, b = 0;
    Sequence inner = tweens.CreateSequence();
    inner.AppendInterval(0.25F).Append(Linear(b, 1.0F, 0.5F));
    Sequence outer = tweens.CreateSequence();
    outer.Append(Linear(a, 1.0F, 0.5F).SetDelay(0.5F)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.75F);
    Run(3);
    EXPECT_FLOAT_EQ(a, 0.5F);
    EXPECT_FLOAT_EQ(b, 0.0F);
    Run(3);  // 1.5 s: inner is 0.5 s in, its tween 0.25 s
    EXPECT_FLOAT_EQ(b, 0.5F);
    EXPECT_TRUE(inner.IsNested());
    EXPECT_TRUE(inner.IsPlaying());
}

TEST_F(SequenceTest, RestartLoopsRewindAndRefireTheirCallbacks) {
    float a = 0;
    int steps = 0;
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Note("begin")).Append(Linear(a, 1.0F, 1.0F)).SetLoops(2);
    s.OnStepComplete([&] { ++steps; });
    Run(5);  // 1.25 s: second loop, a rewound and played a quarter
    EXPECT_FLOAT_EQ(a, 0.25F);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "begin"}));
    Run(3);
    EXPECT_FLOAT_EQ(a, 1.0F);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float a = 0, b = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0F, 1.0F)).Append(Linear(b, 1.0F, 1.0F)).SetLoops(2, LoopType::Yoyo);
    Run(8);
    EXPECT_FLOAT_EQ(a, 1.0F);
    EXPECT_FLOAT_EQ(b, 1.0F);
    Run(2);  // 0.5 s back: b is half way down, a untouched
    EXPECT_FLOAT_EQ(b, 0.5F);
    EXPECT_FLOAT_EQ(a, 1.0F);
    Run(4);
    EXPECT_FLOAT_EQ(b, 0.0F);
    EXPECT_FLOAT_EQ(a, 0.5F);
    Run(2);
    EXPECT_FLOAT_EQ(a, 0.0F);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EndlessPulseComesBackToRestEveryLoop) {
    // Rest, grow to 2, shrink back to 1: the shape of a looping UI pulse.
    float scale = 1.0F;
    Sequence s = tweens.CreateSequence();
    s.AppendInterval(0.5F)
        .Append(tweens.To(Get(scale), Set(scale), 2.0F, 0.25F))
        .Append(tweens.To(Get(scale), Set(scale), 1.0F, 0.25F))
        .SetLoops(-1);
    Run(3);
    EXPECT_FLOAT_EQ(scale, 2.0F);
    for (int loop = 0; loop < 3; ++loop) {
        Run(1);
        EXPECT_FLOAT_EQ(scale, 1.0F) << loop;
        Run(2);  // the interval again
        EXPECT_FLOAT_EQ(scale, 1.0F) << loop;
        Run(1);
        EXPECT_FLOAT_EQ(scale, 2.0F) << loop;
    }
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, EasingBendsTheWholeTimeline) {
    float a = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0F, 1.0F));
    s.SetEase(Ease::InQuad);
    Run(2);
    EXPECT_FLOAT_EQ(a, 0.25F);
}

TEST_F(SequenceTest, KilledSequenceTakesItsChildrenAndChildKillsAreIgnored) {
    float a = 0;
    Tween child = Linear(a, 1.0F, 1.0F);
    Sequence s = tweens.CreateSequence();
    s.Append(child);
    Run(1);
    child.Kill();  // the sequence plays it; only the sequence can stop it
    EXPECT_TRUE(child.IsActive());
    Run(1);
    EXPECT_FLOAT_EQ(a, 0.5F);
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.tweenCount(), 0U);
}

TEST_F(SequenceTest, KeptSequenceCompletesAtOnceAndRestartsFromTheBeginning) {
    float a = 0, b = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0F, 1.0F)).Join(Linear(b, 2.0F, 0.5F)).SetAutoKill(false);
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1.0F);
    EXPECT_FLOAT_EQ(b, 2.0F);
    s.Restart();
    EXPECT_FLOAT_EQ(a, 0.0F);
    EXPECT_FLOAT_EQ(b, 0.0F);
    Run(1);
    EXPECT_FLOAT_EQ(a, 0.25F);
    EXPECT_FLOAT_EQ(b, 1.0F);
}

TEST_F(SequenceTest, RefusesTweensThatCannotBePlacedSafely) {
    float a = 0;
    Tween started = Linear(a, 1.0F, 1.0F);
    Run(1);
    Sequence s = tweens.CreateSequence();
    EXPECT_THROW(s.Append(started), std::invalid_argument);
    EXPECT_THROW(s.Append(s), std::invalid_argument);
    EXPECT_THROW(s.Append(Tween{}), std::invalid_argument);
    Tween fresh = Linear(a, 1.0F, 1.0F);
    s.Append(fresh);
    Sequence other = tweens.CreateSequence();
    EXPECT_THROW(other.Append(fresh), std::invalid_argument);
    Run(1);
    EXPECT_THROW(s.Append(Linear(a, 1.0F, 1.0F)), std::invalid_argument);
}

// Pick-ups nest their flight (start callback, move, joined drop, arrival callback) after a
// random wait inside their appearance; a wave of them starts in one frame at 60 frames a
// second, and some are killed on the way. Every one that is not killed must arrive, and
// arrive once: an arrival lost to rounding where the timelines end leaves a coin that is
// never taken.
TEST_F(SequenceTest, EveryNestedFlightArrivesOnceWhateverItsTimings) {
    constexpr int kCoins = 60;
    Random random(7);
    std::vector<float> values(static_cast<size_t>(kCoins) * 3, 0.0F);
    std::vector<int> arrivals(kCoins, 0);
    std::vector<Sequence> appearances;
    for (int i = 0; i < kCoins; ++i) {
        float* v = &values[static_cast<size_t>(i) * 3];
        Sequence flight = tweens.CreateSequence();
        flight.AppendCallback([] {})
            .Append(tweens.FromTo(Set(v[0]), 0.0F, 1.0F, 1.0F).SetEase(Ease::InQuad))
            .Join(Linear(v[1], 1.0F, 0.5F))
            .AppendCallback([&arrivals, i] { ++arrivals[static_cast<size_t>(i)]; });
        flight.Pause();
        Sequence appearance = tweens.CreateSequence();
        appearance.AppendInterval(0.0F)
            .Append(Linear(v[2], 1.0F, random.Range(0.5F, 1.5F)))
            .AppendCallback([] {})
            .AppendInterval(random.Range(0.5F, 1.5F))
            .Append(flight)
            .Play();
        appearances.push_back(appearance);
        if (i % 10 == 9) {
            world.Step(1.0F / 60.0F);  // the wave spreads over a few frames
        }
    }
    for (int frame = 0; frame < 300; ++frame) {
        if (frame == 40) {
            for (size_t i = 0; i < appearances.size(); i += 7) {
                appearances[i].Kill();
                arrivals[i] = -1;  // killed before it could arrive
            }
        }
        world.Step(1.0F / 60.0F);
    }
    for (int i = 0; i < kCoins; ++i) {
        if (arrivals[static_cast<size_t>(i)] >= 0) {
            EXPECT_EQ(arrivals[static_cast<size_t>(i)], 1) << "coin " << i;
        }
    }
    EXPECT_EQ(tweens.tweenCount(), 0U);
}

}  // namespace
}  // namespace engine::test
