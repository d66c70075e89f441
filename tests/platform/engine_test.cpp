// The engine's contracts: touches and the hit test, frame order, delayed calls, start order,
// scene loads and kept objects, music, sound players. Tests (tests/platform).
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/test_support.h"

namespace {

using testing_support::Harness;
using testing_support::TempDir;

// Every probe appends what happens to it to one journal, as "object:event".
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public engine::Component {
public:
    static constexpr const char* kType = "Probe";
    int count = 0;
    float delay = 0;
    engine::Object* other = nullptr;

    void note(const std::string& what) { journal().push_back(object().name() + ":" + what); }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void Hit() { note("Hit"), ++count; }
    void Second() { note("Second"); }
    void Later();
    void Again();
    void Reload() { engine().loadScene("Second"); note("Reload"); }
    void Keep() { object().setSurvivesLoad(true); }
};

const engine::Step<Probe> kLater{"Later"};
const engine::Step<Probe> kAgain{"Again"};

void Probe::Later() {
    note("Later@" + std::to_string(int(engine().time() * 60 + 0.5)));
    ++count;
}
void Probe::Again() {
    note("Again");
    invoke(kLater, 0);  // scheduled while the pass runs: waits for the next frame
}

const engine::ComponentRegistry& probeRegistry() {
    static const engine::ComponentRegistry r = [] {
        engine::ComponentRegistry reg;
        reg.add<Probe>("Probe", [](engine::Describe<Probe>& d) {
            d.field("count", &Probe::count).field("delay", &Probe::delay).field("other", &Probe::other);
            d.handler("Hit", &Probe::Hit).handler("Second", &Probe::Second).handler("Reload", &Probe::Reload);
            d.handler("Keep", &Probe::Keep);
            d.step("Later", &Probe::Later).step("Again", &Probe::Again);
        });
        return reg;
    }();
    return r;
}

// Two overlapping buttons under a clipping window, a hidden branch, a cover that declines touches.
constexpr const char* kFirst = R"({
  "scene": "First", "canvas": [720, 1280], "start_order": ["B"],
  "pictures": {"p": {"placeholder": "P"}},
  "objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "B", "components": [{"type": "Probe"}]},
    {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}]},
    {"name": "Window", "pos": [0, 0], "size": [200, 200], "clip": true, "children": [
      {"name": "Under", "pos": [0, 0], "size": [100, 100], "picture": "p", "button": ["A.Hit"]},
      {"name": "Over", "pos": [0, 0], "size": [100, 100], "picture": "p", "button": ["B.Hit", "A.Second"]},
      {"name": "Wide", "pos": [150, 0], "size": [200, 100], "picture": "p", "button": ["A.Hit"]}
    ]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "InHidden", "pos": [0, 300], "size": [100, 100], "button": ["A.Hit"]}
    ]},
    {"name": "Below", "pos": [0, -300], "size": [100, 100], "button": ["A.Hit"]},
    {"name": "Cover", "pos": [0, -300], "size": [100, 100], "picture": "p", "touch": false},
    {"name": "Locked", "pos": [-250, 300], "size": [100, 100], "button": {"calls": ["A.Hit"], "pressable": false}},
    {"name": "Music", "music": "sounds/tune.wav", "active": false}
  ]})";

constexpr const char* kSecond = R"({
  "scene": "Second", "objects": [{"name": "C", "components": [{"type": "Probe"}]}]})";

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        dir.write("scenes/First.json", kFirst);
        dir.write("scenes/Second.json", kSecond);
        h = testing_support::makeHarness(probeRegistry(), dir.path().string());
        h.engine->loadScene("First");
    }
    Probe& probe(const std::string& name) { return h.component<Probe>(name); }
    engine::Object* touchWorld(float x, float y) { return h.engine->touch(h.scene().worldToCanvas({x, y})); }

    TempDir dir;
    Harness h;
};

TEST_F(EngineTest, CreationThenStartInTheScenesOrderBeforeTheFirstFrame) {
    // Creation in file order; start with "B" first as the scene says; hidden objects wait.
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:awake", "B:awake", "Sleeper:awake", "B:start", "A:start"}));
    journal().clear();
    h.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"B:update", "A:update"}));
}

TEST_F(EngineTest, AHiddenObjectStartsOnTheFirstFrameItIsShownAndOnlyUpdatesWhileShown) {
    h.object("Sleeper").setActive(true);
    journal().clear();
    h.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"B:update", "A:update", "Sleeper:start", "Sleeper:update"}));
    h.object("Sleeper").setActive(false);
    journal().clear();
    h.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"B:update", "A:update"}));
}

TEST_F(EngineTest, TouchesGoToTheTopmostShownObjectUnderTheFinger) {
    struct Case {
        const char* what;
        float x, y;
        const char* hit;  // null: nothing takes the touch
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"the later sibling lies on top and calls both its handlers in order", 0, 0, "Over", {"B:Hit", "A:Second"}},
        {"the part of a child that its window clips away is not touchable", 180, 0, nullptr, {}},
        {"the part inside the window is", 90, 0, "Wide", {"A:Hit"}},
        {"a button under a hidden parent is not touchable", 0, 300, nullptr, {}},
        {"a cover that declines touches lets them reach the button below", 0, -300, "Below", {"A:Hit"}},
        {"nothing there", -300, 500, nullptr, {}},
    };
    for (const Case& c : cases) {
        journal().clear();
        engine::Object* hit = touchWorld(c.x, c.y);
        EXPECT_EQ(hit ? hit->name() : "", c.hit ? c.hit : "") << c.what;
        EXPECT_EQ(journal(), c.calls) << c.what;
    }
}

TEST_F(EngineTest, AButtonThatCannotBePressedStillTakesTheTouch) {
    journal().clear();
    EXPECT_EQ(touchWorld(-250, 300), &h.object("Locked"));
    EXPECT_TRUE(journal().empty());
    h.object("Locked").button()->pressable = true;
    touchWorld(-250, 300);
    EXPECT_EQ(journal(), std::vector<std::string>{"A:Hit"});
}

TEST_F(EngineTest, DelayedCallsRunInTheFirstFrameAtOrAfterTheirTime) {
    Probe& a = probe("A");
    a.invoke(kLater, 0.5);  // due at frame 30
    a.invoke(kLater, 0.5);  // the same step pending twice runs twice
    a.invoke(kLater, 0.01);
    journal().clear();
    h.frames(29);
    std::vector<std::string> calls;
    for (auto& j : journal())
        if (j.rfind("A:Later", 0) == 0) calls.push_back(j);
    EXPECT_EQ(calls, std::vector<std::string>{"A:Later@1"});
    journal().clear();
    h.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:Later@30", "A:Later@30", "B:update", "A:update"}));
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

TEST_F(EngineTest, DelayedCallsRunOldestDueFirstTiesInSchedulingOrder) {
    Probe& a = probe("A");
    Probe& b = probe("B");
    b.invoke(kLater, 0.2);
    a.invoke(kLater, 0.1);
    a.invoke(kAgain, 0.2);
    journal().clear();
    h.engine->tick(0.25);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:Later@15", "B:Later@15", "A:Again", "B:update", "A:update"}));
    // What Again scheduled with no delay waits for the next frame.
    journal().clear();
    h.engine->tick(0.0);
    EXPECT_EQ(journal().front(), "A:Later@15");
}

TEST_F(EngineTest, LoadingASceneEndsTheOldComponentsAndTheirPendingCalls) {
    probe("A").invoke(kLater, 1);
    h.engine->loadScene("Second");
    EXPECT_EQ(h.scene().name(), "Second");
    EXPECT_EQ(h.scene().find("A"), nullptr);
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
    journal().clear();
    h.frames(120);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "A:Later@60"), 0);
}

TEST_F(EngineTest, ALoadAskedForByAHandlerHappensOnceTheHandlerReturns) {
    journal().clear();
    h.engine->call(probe("A"), *probeRegistry().find("Probe")->handler("Reload"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:Reload", "C:awake", "C:start"}));
    EXPECT_EQ(h.scene().name(), "Second");
}

TEST_F(EngineTest, AnObjectMarkedToSurviveKeepsItsComponentStateAndPendingCalls) {
    Probe& b = probe("B");
    b.Keep();
    b.count = 7;
    b.invoke(kLater, 0.5);
    h.engine->loadScene("Second");
    ASSERT_NE(h.scene().find("B"), nullptr);
    EXPECT_EQ(h.component<Probe>("B").count, 7);
    EXPECT_EQ(&h.component<Probe>("B"), &b);
    EXPECT_EQ(h.engine->pendingCalls(), 1u);
    h.frames(30);
    EXPECT_EQ(b.count, 8);
    // It stays through further loads too, and is not started again.
    journal().clear();
    h.engine->loadScene("First");
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "B:start"), 1);  // the new scene's own B
    EXPECT_EQ(h.scene().find("B")->componentOfType("Probe") != &b, true);
}

TEST_F(EngineTest, MusicFollowsItsObjectBeingShown) {
    h.frames(1);
    EXPECT_EQ(h.sound->currentMusic(), "");
    h.object("Music").setActive(true);
    h.frames(1);
    EXPECT_EQ(h.sound->currentMusic(), "sounds/tune.wav");
    h.object("Music").setActive(false);
    h.frames(1);
    EXPECT_EQ(h.sound->currentMusic(), "");
}

TEST_F(EngineTest, EachObjectHasItsOwnSoundPlayer) {
    engine::SoundPlayer* a = h.engine->soundPlayer(h.object("A"));
    EXPECT_EQ(a, h.engine->soundPlayer(h.object("A")));
    a->playOneShot({"unlock", ""});
    h.engine->soundPlayer(h.object("B"))->playOneShot({"push1", ""});
    EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"A.unlock", "B.push1"}));
}

// A class with a 26-step fade, registered from its frame table with one worker, whose steps
// name the next one through handles kept in a table.
class Fader : public engine::Component {
public:
    static constexpr const char* kType = "Fader";
    std::vector<int> frames;
    struct Frame {
        std::string name;
        int picture;
        int next;  // index of the next frame, -1 at the end
    };
    void frame(const Frame& f);
};

const std::vector<Fader::Frame>& fadeFrames() {
    static const auto rows = [] {
        std::vector<Fader::Frame> out;
        for (int n = 1; n <= 26; ++n) out.push_back({"FADE_" + std::to_string(n), n <= 13 ? n : 26 - n, n < 26 ? n : -1});
        return out;
    }();
    return rows;
}
// Handles in a vector that grew one by one (each growth moves them): the engine's start-up check
// must not care where a handle lives.
const std::vector<engine::Step<Fader>> kFadeSteps = engine::numberedSteps<Fader>("FADE_", 1, 26);

void Fader::frame(const Frame& f) {
    frames.push_back(f.picture);
    if (f.next >= 0) invoke(kFadeSteps[std::size_t(f.next)], 0.02);
}

template <class T>
void describeFader(engine::Describe<T>& d) {
    d.field("frames", &Fader::frames);
    d.steps(fadeFrames(), &Fader::frame);
}

engine::ContentError startError(const engine::ComponentRegistry& reg) {
    TempDir dir;
    try {
        testing_support::makeHarness(reg, dir.path().string());
    } catch (const engine::ContentError& e) {
        return e;
    }
    return engine::ContentError("");
}

TEST(StepHandles, AFamilyOfHandlesKeptInATableRunsItsStepsInOrder) {
    engine::ComponentRegistry reg;
    reg.add<Fader>("Fader", [](engine::Describe<Fader>& d) { describeFader(d); });
    TempDir dir;
    dir.write("scenes/F.json", R"({"scene": "F", "objects": [{"name": "F", "components": [{"type": "Fader"}]}]})");
    auto h = testing_support::makeHarness(reg, dir.path().string());
    h.engine->loadScene("F");
    Fader& f = h.component<Fader>("F");
    f.invoke(kFadeSteps[0], 0.02);
    // 0.02 s is 1.2 frames: each step lands in the second frame after the one before.
    h.frames(26 * 2);
    std::vector<int> expected;
    for (int n = 1; n <= 26; ++n) expected.push_back(n <= 13 ? n : 26 - n);
    EXPECT_EQ(f.frames, expected);
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

// A class of its own, so that its misspelt handle troubles no other test's engine.
class OtherFader : public Fader {};
const engine::Step<OtherFader> kMisspelt{"FADE_27"};

TEST(StepHandles, EveryHandleIsCheckedAtStartUpUnderEachTypeNameOfItsClass) {
    engine::ComponentRegistry reg;
    // One class under two type names, as the hint and bonus gates are: the check covers both.
    reg.add<OtherFader>("Fader", [](engine::Describe<OtherFader>& d) { describeFader(d); });
    reg.add<OtherFader>("Fader2", [](engine::Describe<OtherFader>& d) { describeFader(d); });
    std::string message = startError(reg).what();
    EXPECT_NE(message.find("Fader.FADE_27"), std::string::npos) << message;
    EXPECT_NE(message.find("Fader2.FADE_27"), std::string::npos) << message;
    EXPECT_EQ(message.find("FADE_26"), std::string::npos) << message;
}

TEST(StepHandles, AStepOfOneClassCannotBeCalledOnAComponentOfAnother) {
    engine::ComponentRegistry reg;
    reg.add<Fader>("Fader", [](engine::Describe<Fader>& d) { describeFader(d); });
    // A Probe table that also happens to have a step named FADE_1.
    reg.add<Probe>("Probe", [](engine::Describe<Probe>& d) {
        d.step("Later", &Probe::Later).step("Again", &Probe::Again).step("FADE_1", &Probe::Second);
    });
    TempDir dir;
    dir.write("scenes/S.json", R"({"scene": "S", "objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
    auto h = testing_support::makeHarness(reg, dir.path().string());
    h.engine->loadScene("S");
    EXPECT_THROW(h.component<Probe>("P").invoke(kFadeSteps[0], 0), engine::ContentError);
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

TEST(ClassTables, AClassTableIsNeverCopied) {
    // Its name indexes point into its own lists: a copy's would point into the original.
    EXPECT_FALSE(std::is_copy_constructible_v<engine::ClassInfo>);
    EXPECT_FALSE(std::is_copy_assignable_v<engine::ClassInfo>);
}

TEST(ClassTables, AnEntryOutsideItsArrayIsRefused) {
    struct Flags : engine::Component {
        std::array<int, 26> topen{};
    };
    for (int index : {-1, 26, 100}) {
        engine::ComponentRegistry reg;
        EXPECT_THROW(reg.add<Flags>("Flags", [&](engine::Describe<Flags>& d) { d.field("tNopen", &Flags::topen, index); }),
                     engine::ContentError)
            << index;
    }
    engine::ComponentRegistry reg;
    reg.add<Flags>("Flags", [](engine::Describe<Flags>& d) { d.field("t25open", &Flags::topen, 25); });
}

TEST(ClassTables, ANameDeclaredTwiceIsRefused) {
    engine::ComponentRegistry reg;
    EXPECT_THROW(reg.add<Probe>("Twice", [](engine::Describe<Probe>& d) {
        d.field("count", &Probe::count).field("count", &Probe::count);
    }), engine::ContentError);
}

TEST(BrowserOpener, OpensOnlyPlainHttpsAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://escape.example.com/privacy", true},
        {"https://example.com/a?b=c&d=e#f", true},
        {"http://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.com/ rm -rf", false},
        {"https://example.com/\"; xdg-open x", false},
        {"https://example.com/`id`", false},
        {"https://-flag", false},
        {" https://example.com", false},
        {"HTTPS://example.com", false},
    };
    for (const Case& c : cases) {
        engine::RecordingBrowser browser;
        EXPECT_EQ(browser.open(c.url), c.opens) << c.url;
        EXPECT_EQ(browser.take().size(), c.opens ? 1u : 0u) << c.url;
    }
}

}  // namespace
