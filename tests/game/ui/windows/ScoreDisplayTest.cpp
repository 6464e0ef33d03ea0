// The score display over the racers: the grade, the bar, the floating changes and the anchor
// that keeps them over their racer.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/race/CharacterScore.h"
#include "game/ui/windows/hud/AnchorToTarget.h"
#include "game/ui/windows/hud/FloatingTextUI.h"
#include "game/ui/windows/hud/ScoreMark.h"
#include "game/ui/windows/hud/ScoreProgressBar.h"
#include "game/util/CanvasExtensions.h"
#include "tests/game/ui/windows/LootFixture.h"

namespace game::test {
namespace {

// Builds a small display by hand, with a mark, a bar and, in some tests, an anchored element or
// floating labels, ties it to one racer and changes that racer's score or position. After a frame
// it compares texts, colours, fill and placement with values worked out in the test. The same
// fixture also runs in a world that presents nothing, where the display must stay as it was. That
// choice is made in the constructor, because SetUp reads it before it creates the racer and the
// display.
const engine::Color kLow{1.0F, 0.0F, 0.0F, 1.0F};
const engine::Color kHigh{0.0F, 0.0F, 1.0F, 1.0F};

// With keys only at 0 and 1, the colour at p is a plain blend: 0.5 gives half red and half blue.
// The tests can therefore compute it themselves.
ColorGradient RedToBlue() {
    ColorGradient g;
    g.keys = {{0.0F, kLow}, {1.0F, kHigh}};
    return g;
}

// A racer with the default score (100 of 200) and a canvas over the screen with the display,
// in a world that shows what the player would see.
class ScoreDisplayTest : public LootTest {
protected:
    void SetUp() override {
        LootTest::SetUp();
        // Comes before the display is created, so that its components start in a world that is
        // already presenting.
        if (shown) {
            engine::ShowPresentationHeadless(world);
        }
        racer = &world.CreateGameObject("Player");
        racer->transform().SetPosition({0.0F, 0.0F, 12.0F});
        score = &racer->AddComponent<CharacterScore>();
        hud = &world.CreateGameObject("Hud");
        hud->AddComponent<engine::Canvas>();
        hud->AddComponent<engine::RectTransform>();
        mark = &Element("Mark").AddComponent<ScoreMark>();
        letter = &Element("Letter", &mark->gameObject()).AddComponent<engine::Text>();
        shadow = &Element("Shadow", &mark->gameObject()).AddComponent<engine::Text>();
        mark->SetTexts(letter, shadow);
        mark->SetFillGradient(RedToBlue());
        mark->Character = score;
        bar = &Element("Bar").AddComponent<ScoreProgressBar>();
        fill = &Element("Fill", &bar->gameObject()).AddComponent<engine::Image>();
        bar->SetFillImage(fill);
        bar->SetFillGradient(RedToBlue());
        bar->Character = score;
        // One frame brings the display to the starting score before a test reads or changes
        // anything.
        Frames(1);
    }

    // Without a parent the element goes under the canvas, so hud has to exist by then.
    engine::GameObject& Element(const char* name, engine::GameObject* parent = nullptr) {
        auto& object = world.CreateGameObject(
            name, parent != nullptr ? &parent->transform() : &hud->transform());
        object.AddComponent<engine::RectTransform>();
        return object;
    }

    void SetScore(int value) {
        // Change takes a difference, so the wanted value is turned into one: from 100 to 120 it
        // passes 20. The display shows it only after the frame.
        score->Change(value - score->Value());
        Frames(1);
    }

    bool shown = true;
    engine::GameObject* racer = nullptr;
    CharacterScore* score = nullptr;
    engine::GameObject* hud = nullptr;
    ScoreMark* mark = nullptr;
    engine::Text* letter = nullptr;
    engine::Text* shadow = nullptr;
    ScoreProgressBar* bar = nullptr;
    engine::Image* fill = nullptr;
};

// One score with the letter and the level it should give; level is the position of the letter in
// the list of grades, from zero.
struct GradeCase {
    const char* name;
    int value;
    const char* grade;
    int level;
};

// Googletest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const GradeCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoreGradeTest : public ScoreDisplayTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(ScoreGradeTest, TheGradeAndTheBarFollowTheScore) {
    const GradeCase& c = GetParam();
    SetScore(c.value);
    EXPECT_EQ(letter->text(), c.grade);
    EXPECT_EQ(shadow->text(), c.grade);
    // The letter's colour goes by level in sixths, the bar's by the exact score. At 120 the level
    // is 3, so the letter sits halfway between the colours, while the bar is at 0.6. The top level
    // reaches only five sixths, not full blue.
    const engine::Color expected = kLow + (kHigh - kLow) * (static_cast<float>(c.level) / 6.0F);
    EXPECT_NEAR(glm::distance(letter->color(), expected), 0.0F, 1e-5F);
    const float progress = static_cast<float>(c.value) / 200.0F;
    EXPECT_NEAR(fill->fillAmount(), progress, 1e-6F);
    EXPECT_NEAR(glm::distance(fill->color(), kLow + (kHigh - kLow) * progress), 0.0F, 1e-5F);
}

// The expected levels agree with steps of 40 points: 120 lies exactly on the edge of level 3, 199
// is still in level 4, and only the full 200 reaches 5.
INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreGradeTest,
    ::testing::Values(GradeCase{"Empty", 0, "D", 0}, GradeCase{"Start", 100, "B", 2},
                      GradeCase{"SixTenths", 120, "A", 3}, GradeCase{"OneShortOfFull", 199, "S", 4},
                      GradeCase{"Full", 200, "SS", 5}),
    [](const ::testing::TestParamInfo<GradeCase>& info) { return std::string(info.param.name); });

TEST_F(ScoreDisplayTest, AGradeBeyondTheElementsShowsTheLastAndNoElementsShowNothing) {
    // A full score stands for level 5, far past the two elements given, so the last one is shown.
    mark->SetTextElements({"low", "high"});
    SetScore(200);
    EXPECT_EQ(letter->text(), "high");
    mark->SetTextElements({});
    Frames(1);
    EXPECT_EQ(letter->text(), "");
}

TEST_F(ScoreDisplayTest, ARacerGoneLeavesTheDisplayAsItWas) {
    SetScore(120);
    // The mark and the bar still refer to the destroyed racer's score; the frames that follow must
    // neither fail nor reset what they show.
    world.Destroy(*racer);
    Frames(2);
    EXPECT_EQ(letter->text(), "A");
    EXPECT_NEAR(fill->fillAmount(), 0.6F, 1e-6F);
}

TEST_F(ScoreDisplayTest, TheAnchorKeepsItsElementOverTheTargetAsTheTargetMoves) {
    auto& anchored = Element("Anchor");
    auto& anchor = anchored.AddComponent<AnchorToTarget>();
    anchor.Target = racer;
    // The two offsets work at different stages: localOffset moves the point in the racer's frame
    // before projection, and offset shifts the result on the canvas afterwards.
    const engine::Vec3 offset{0.0F, 40.0F, 0.0F};
    const engine::Vec3 localOffset{0.0F, 0.0F, 2.0F};
    anchor.SetOffsets(offset, localOffset);
    // The quarter turn makes the two frames differ; without it an anchor that ignored the rotation
    // would pass.
    racer->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0F), engine::kUp));
    const engine::Canvas& canvas = *hud->GetComponent<engine::Canvas>();
    for (const engine::Vec3& at :
         {engine::Vec3(0, 0, 12), engine::Vec3(3, 1, 15), engine::Vec3(-2, 0, 9)}) {
        racer->transform().SetPosition(at);
        Frames(1);
        // The local offset turns with the racer: +z in its frame is +x in the world here.
        const engine::Vec3 expected =
            CanvasExtensions::WorldToCanvasPosition(canvas, at + engine::Vec3(2.0F, 0.0F, 0.0F)) +
            offset;
        const engine::Vec3 placed =
            anchored.GetComponent<engine::RectTransform>()->anchoredPosition3D();
        EXPECT_NEAR(glm::distance(placed, expected), 0.0F, 1e-3F) << at.x << "," << at.z;
    }
}

// The same display in a headless world that shows nothing: it costs the frames nothing.
class UnshownScoreDisplayTest : public ScoreDisplayTest {
protected:
    // Set here and not in SetUp, because the base SetUp already acts on it.
    UnshownScoreDisplayTest() { shown = false; }
};

TEST_F(UnshownScoreDisplayTest, TheGradeAndTheBarStayAsTheyWereWhateverTheScore) {
    const std::string grade = letter->text();
    const float amount = fill->fillAmount();
    const engine::Color color = fill->color();
    // Both ends of the range differ from the starting 100, so an update at either one would change
    // the letter and the bar.
    SetScore(200);
    SetScore(0);
    EXPECT_EQ(letter->text(), grade);
    EXPECT_EQ(shadow->text(), grade);
    EXPECT_EQ(fill->fillAmount(), amount);
    EXPECT_EQ(fill->color(), color);
    // Unchanged texts alone would not prove that the display is idle; the hook counts must be zero
    // as well.
    EXPECT_EQ(mark->hooks(), 0);
    EXPECT_EQ(bar->hooks(), 0);
}

TEST_F(UnshownScoreDisplayTest, AHeadlessWorldThatShowsNothingLeavesTheAnchoredElementAlone) {
    auto& anchored = Element("Anchor");
    anchored.AddComponent<AnchorToTarget>().Target = racer;
    auto* rect = anchored.GetComponent<engine::RectTransform>();
    // Read before the racer moves, as the place the element has to keep.
    const engine::Vec3 before = rect->anchoredPosition3D();
    racer->transform().SetPosition({3, 1, 15});
    Frames(2);
    EXPECT_EQ(rect->anchoredPosition3D(), before);
}

class FloatingTextTest : public ScoreDisplayTest {
protected:
    void SetUp() override {
        ScoreDisplayTest::SetUp();
        floating = &Element("Changes").AddComponent<FloatingTextUI>();
        const engine::Template* tpl = game.resources().FindTemplate("UI/FloatingScore");
        // Stops the test here if the template is missing, before a null reaches the display.
        ASSERT_NE(tpl, nullptr);
        // Labels start 80 units up, the base of the heights checked later.
        floating->SetFloating(engine::TemplateRef{"UI/FloatingScore", tpl}, {0.0F, 80.0F, 0.0F});
        floating->Character = score;
        Frames(1);
    }

    std::vector<engine::Text*> Shown() const {
        std::vector<engine::Text*> texts;
        floating->gameObject().GetComponentsInChildren(texts, true);
        // Labels not in use have an empty text, so those left are the changes now floating.
        std::erase_if(texts, [](const engine::Text* t) { return t->text().empty(); });
        return texts;
    }

    FloatingTextUI* floating = nullptr;
};

TEST_F(FloatingTextTest, EveryChangeFloatsUpSignedAndColouredAndFadesAway) {
    score->Change(-50);  // the halving of a thorn: -50, then +0
    score->Change(0);
    // No frame has been stepped, so the labels appear with the change itself, and a change of zero
    // gets one too.
    std::vector<engine::Text*> shown = Shown();
    ASSERT_EQ(shown.size(), 2U);
    std::vector<std::string> texts;
    for (const engine::Text* t : shown) {
        texts.push_back(t->text());
        // The sign alone picks the colour: minus is red, and +0 counts as a gain and is green.
        const bool negative = t->text()[0] == '-';
        EXPECT_EQ(t->color(), negative ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1));
    }
    // The order of the labels is not part of the check. Sorted as characters, plus comes before
    // minus.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"+0", "-50"}));
    Seconds(0.5F);
    for (const engine::Text* t : Shown()) {
        const float y = t->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().y;
        // Halfway through its second a label should have risen between 5 and 32 units and be
        // partly faded; the wide limits leave the exact curve open.
        EXPECT_GT(y, 80.0F + 5.0F);
        EXPECT_LT(y, 80.0F + 32.0F);
        EXPECT_LT(t->color().a, 0.9F);
        EXPECT_GT(t->color().a, 0.1F);
    }
    // Makes 1.1 seconds in all, just past a label's life.
    Seconds(0.6F);
    EXPECT_TRUE(Shown().empty()) << "each label is gone once it has floated its second";
    EXPECT_EQ(floating->FloatingCount(), 0);
}

TEST_F(FloatingTextTest, MoreChangesThanLabelsReuseTheOldestAndShowTheNewest) {
    for (int d = 1; d <= FloatingTextUI::kLabels + 2; ++d) {
        score->Change(d);
        // The frames between changes give the labels different ages, so it is clear which is the
        // oldest.
        Frames(2);
    }
    std::vector<std::string> texts;
    for (const engine::Text* t : Shown()) {
        texts.push_back(t->text());
    }
    std::sort(texts.begin(), texts.end());
    // Six changes meet four labels: +5 and +6 take over those of +1 and +2.
    EXPECT_EQ(texts, (std::vector<std::string>{"+3", "+4", "+5", "+6"}));
}

}  // namespace
}  // namespace game::test
