// The screen effects: fades over shown frames only, alpha set unclamped but drawn clamped, and a
// button that lets touches through to the control beneath. Tests (tests/effects).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/fades.h"
#include "game/register.h"
#include "platform/draw_list.h"
#include "platform/text_format.h"
#include "support/test_support.h"

namespace {

using testing_support::Harness;
using testing_support::TempDir;

constexpr float kFrame = 1.0f / 60.0f;

// Counts the taps that reach it, by the handler they called.
class TapProbe : public engine::Component {
public:
    static constexpr const char* kType = "TapProbe";
    std::vector<std::string> hits;
    int marks = 0;  // times Mark ran
    void Under() { hits.push_back("Under"); }
    void Over() { hits.push_back("Over"); }
    void Mark() { ++marks; }
};

// The game's classes plus the probe.
const engine::ComponentRegistry& registry() {
    static const engine::ComponentRegistry r = [] {
        engine::ComponentRegistry reg;
        game::registerComponents(reg);
        reg.add<TapProbe>(TapProbe::kType, [](engine::Describe<TapProbe>& d) {
            d.handler("Under", &TapProbe::Under).handler("Over", &TapProbe::Over).step("Mark", &TapProbe::Mark);
        });
        return reg;
    }();
    return r;
}

// Two shown fades, one hidden from the start, one under a hidden parent, and a touch-through
// button lying over a plain one (and reaching past it to the right, over nothing).
constexpr const char* kScene = R"({
  "scene": "Fades", "canvas": [720, 1280],
  "pictures": {"p": {"placeholder": "P", "size": [100, 100]}},
  "objects": [
    {"name": "In", "size": [720, 1280], "picture": "p",
     "components": [{"type": "fadein", "fields": {"fadetime": 2.0}}]},
    {"name": "Out", "size": [720, 1280], "picture": "p",
     "components": [{"type": "fadeout", "fields": {"fadetime": 2.0}}]},
    {"name": "LateOut", "active": false, "size": [720, 1280], "picture": "p",
     "components": [{"type": "fadeout", "fields": {"fadetime": 2.0}}]},
    {"name": "Group", "active": false, "children": [
      {"name": "Child", "size": [720, 1280], "picture": "p",
       "components": [{"type": "fadein", "fields": {"fadetime": 2.0}}]}
    ]},
    {"name": "Probe", "components": [{"type": "TapProbe"}]},
    {"name": "Panel", "pos": [0, 0], "size": [200, 200], "picture": "p", "touch": false, "children": [
      {"name": "Below", "pos": [0, 0], "size": [100, 100], "picture": "p", "button": ["Probe.Under"]},
      {"name": "Through", "pos": [50, 0], "size": [200, 100], "picture": "p", "touch": true,
       "button": ["Probe.Over"], "components": [{"type": "IgnoreTouch"}]}
    ]}
  ]
})";

class FadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("scenes/Fades.json", kScene);
        h = testing_support::makeHarness(registry(), dir.path().string());
        h.engine->loadScene("Fades");
    }
    float alpha(const std::string& name) const { return h.object(name).image()->alpha; }
    game::Fade& fade(const std::string& name) const {
        engine::Object& o = h.object(name);
        return *o.component<game::Fade>();
    }

    TempDir dir;
    Harness h;
};

TEST_F(FadeTest, AlphaFollowsTheClockOverShownFramesAndIsSetUnclamped) {
    struct Case {
        int frames;
        float in, out;
    };
    // fadetime 2 s: the first frame already applies its time; half time, the end, and past it.
    const Case cases[] = {{1, 1 - kFrame / 2, kFrame / 2}, {60, 0.5f, 0.5f}, {120, 0, 1}, {180, -0.5f, 1.5f}};
    int run = 0;
    for (const Case& c : cases) {
        h.frames(c.frames - run);
        run = c.frames;
        SCOPED_TRACE("after " + std::to_string(c.frames) + " frames");
        EXPECT_NEAR(alpha("In"), c.in, 1e-4);
        EXPECT_NEAR(alpha("Out"), c.out, 1e-4);
        EXPECT_NEAR(fade("In").time, 2 * c.in, 2e-4);
        EXPECT_NEAR(fade("Out").time, 2 * c.out, 2e-4);
    }
}

TEST_F(FadeTest, TheFadeClockAgreesWithTheEngineClockAtEveryFrame) {
    // Both fades started with the scene; a call due at an instant runs in the frame whose fade
    // clock reaches that instant, never a frame apart, and the clock prints without float noise.
    auto& probe = h.component<TapProbe>("Probe");
    static const engine::Step<TapProbe> kMark{"Mark"};
    for (double at : {0.5, 1.0, 2.5, 3.35}) probe.invoke(kMark, at);
    std::vector<float> clockAtMarks;
    for (int frame = 1; frame <= 240; ++frame) {
        int before = probe.marks;
        h.frames(1);
        if (probe.marks > before) clockAtMarks.push_back(fade("Out").time);
        ASSERT_EQ(fade("Out").time, float(h.engine->time())) << "frame " << frame;
        ASSERT_EQ(fade("In").time, float(2.0 - h.engine->time())) << "frame " << frame;
    }
    const std::vector<float> expected{0.5f, 1.0f, 2.5f, float(201.0 / 60.0)};  // 3.35 s ends in frame 201
    EXPECT_EQ(clockAtMarks, expected);
    EXPECT_EQ(engine::formatNumber(fade("Out").time / 2), "2") << "240 frames: 4 s of a 2 s fade";
    h.frames(30);
    EXPECT_EQ(engine::formatNumber(fade("Out").time), "4.5");
}

TEST_F(FadeTest, DrawingClampsTheAlpha) {
    h.frames(180);  // In at -0.5, Out at 1.5
    std::vector<engine::DrawItem> items;
    engine::composeDrawList(h.scene(), items);
    // In is fully transparent and left out; Out is drawn opaque, not at 1.5.
    int fullScreen = 0;
    for (const auto& item : items)
        if (item.rect == engine::CanvasRect{0, 0, 720, 1280}) {
            ++fullScreen;
            EXPECT_FLOAT_EQ(item.alpha, 1.0f);
        }
    EXPECT_EQ(fullScreen, 1);
    EXPECT_LT(alpha("In"), 0.0f);
    EXPECT_GT(alpha("Out"), 1.0f);
}

TEST_F(FadeTest, HidingPausesTheClockAndShowingContinuesIt) {
    h.frames(30);
    const float inAt = alpha("In"), outAt = alpha("Out");
    h.object("In").setActive(false);
    h.object("Out").setActive(false);
    h.frames(60);
    EXPECT_EQ(alpha("In"), inAt);
    EXPECT_EQ(alpha("Out"), outAt);
    h.object("In").setActive(true);
    h.object("Out").setActive(true);
    h.frames(30);  // 60 shown frames in all: half way, not started over
    EXPECT_NEAR(alpha("In"), 0.5f, 1e-4);
    EXPECT_NEAR(alpha("Out"), 0.5f, 1e-4);
}

TEST_F(FadeTest, AFadeShownLateStartsThenFromItsBeginning) {
    struct Case {
        const char *shown, *faded;  // the object to show, the one whose alpha moves
        float firstFrame;
    };
    const Case cases[] = {{"LateOut", "LateOut", kFrame / 2}, {"Group", "Child", 1 - kFrame / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        SetUp();
        h.frames(90);
        EXPECT_EQ(alpha(c.faded), 1.0f) << "a hidden fade must not run";
        h.object(c.shown).setActive(true);
        h.frames(1);
        EXPECT_NEAR(alpha(c.faded), c.firstFrame, 1e-6);
        h.frames(59);
        EXPECT_NEAR(alpha(c.faded), 0.5f, 1e-4);
    }
}

TEST_F(FadeTest, ATouchOnAnIgnoreTouchButtonReachesTheButtonBeneath) {
    auto& probe = h.component<TapProbe>("Probe");
    struct Case {
        engine::Vec2 world;
        const char* hit;  // the object the touch lands on, or null
        std::vector<std::string> handlers;
    };
    const Case cases[] = {
        {{0, 0}, "Below", {"Under"}},  // both buttons here: the lower one answers
        {{120, 0}, nullptr, {}},       // only the touch-through button here: nothing answers
    };
    h.object("In").setActive(false);  // the full-screen fades would take the touches
    h.object("Out").setActive(false);
    for (const Case& c : cases) {
        probe.hits.clear();
        engine::Object* hit = h.touch(h.scene().worldToCanvas(c.world));
        EXPECT_EQ(hit ? hit->name() : "none", c.hit ? c.hit : "none");
        EXPECT_EQ(probe.hits, c.handlers);
    }
    EXPECT_FALSE(h.object("Through").takesTouch()) << "declines even where the scene says it takes touches";
}

}  // namespace
