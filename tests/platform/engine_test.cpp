// The engine's contracts: touches and the hit test, frame order, delayed calls, start order,
// scene loads and kept objects, music, sound players. Tests (tests/platform).
#include <gtest/gtest.h>

#include <limits>

#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/file_store.h"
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
    void update() override {
        note("update");
        // Like the game's covers: a handler sets a flag, the frame loop puts the cover up.
        if (raise) engine().scene()->find("Shutter")->setActive(true);
    }
    void Hit() { note("Hit"), ++count; }
    void Raise() { note("Raise"), raise = true; }
    bool raise = false;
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

void describeProbe(engine::Describe<Probe>& d) {
    d.field("count", &Probe::count).field("delay", &Probe::delay).field("other", &Probe::other);
    d.handler("Hit", &Probe::Hit).handler("Second", &Probe::Second).handler("Reload", &Probe::Reload);
    d.handler("Keep", &Probe::Keep).handler("Raise", &Probe::Raise);
    d.step("Later", &Probe::Later).step("Again", &Probe::Again);
}

const engine::ComponentRegistry& probeRegistry() {
    static const engine::ComponentRegistry r = [] {
        engine::ComponentRegistry reg;
        reg.add<Probe>("Probe", describeProbe);
        return reg;
    }();
    return r;
}

// Two overlapping buttons under a clipping window, a hidden branch, a cover that declines touches,
// a slot in a panel drawn at twice its size (at 200 + 2 x 50 = 300, 80 units wide), a button parked
// beside the canvas, and one whose press puts up a cover at the next frame.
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
    {"name": "Parked", "pos": [460, 0], "size": [200, 1400], "button": ["A.Hit"]},
    {"name": "Raiser", "pos": [250, -300], "size": [100, 100], "button": ["A.Raise"]},
    {"name": "Shutter", "active": false, "pos": [250, -300], "size": [120, 120], "picture": "p"},
    {"name": "Music", "music": "sounds/tune.wav", "active": false},
    {"name": "Strip", "pos": [200, -500], "scale": 2, "children": [
      {"name": "Slot", "pos": [50, 0], "size": [40, 40], "picture": "p", "button": ["A.Hit"]}
    ]}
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
    engine::Object* touchWorld(float x, float y) { return h.touch(h.scene().worldToCanvas({x, y})); }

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
        {"a scaled panel's child is touched across its scaled size", 335, -535, "Slot", {"A:Hit"}},
        {"and not where its unscaled position would put it", 250, -500, nullptr, {}},
    };
    for (const Case& c : cases) {
        h.frames(1);  // one touch a frame
        journal().clear();
        engine::Object* hit = touchWorld(c.x, c.y);
        EXPECT_EQ(hit ? hit->name() : "", c.hit ? c.hit : "") << c.what;
        EXPECT_EQ(journal(), c.calls) << c.what;
    }
}

TEST_F(EngineTest, AScaledPanelDrawsItsChildrenAtTheScaledPlaceAndSize) {
    std::vector<engine::DrawItem> items;
    engine::composeDrawList(h.scene(), items);
    engine::PictureId p = h.engine->pictures().id("p");
    const engine::CanvasRect slot{360 + 300 - 40, 640 + 500 - 40, 80, 80};  // canvas: y down from the top
    bool found = false;
    for (const engine::DrawItem& item : items)
        found = found || (item.picture == p && item.rect.x == slot.x && item.rect.y == slot.y &&
                          item.rect.w == slot.w && item.rect.h == slot.h);
    EXPECT_TRUE(found) << "the slot drawn at (620, 1100), 80 x 80";
    EXPECT_FLOAT_EQ(h.object("Slot").worldScale(), 2.0f);
}

TEST_F(EngineTest, AButtonThatCannotBePressedStillTakesTheTouch) {
    journal().clear();
    EXPECT_EQ(touchWorld(-250, 300), &h.object("Locked"));
    EXPECT_TRUE(journal().empty());
    h.object("Locked").button()->pressable = true;
    h.frames(1);
    journal().clear();
    touchWorld(-250, 300);
    EXPECT_EQ(journal(), std::vector<std::string>{"A:Hit"});
}

TEST_F(EngineTest, ATouchBesideTheCanvasTouchesNothing) {
    // "Parked" lies just right of the canvas, where a letterboxed window shows a black bar.
    const engine::Vec2 points[] = {{730, 640}, {720, 640}, {900, 10}, {-1, 640}, {360, -0.5f}, {360, 1280}, {1e9f, 640}};
    for (engine::Vec2 p : points) {
        SCOPED_TRACE(std::to_string(p.x) + " " + std::to_string(p.y));
        h.frames(1);
        journal().clear();
        h.engine->touch(p);
        EXPECT_EQ(h.engine->queuedTouches(), 0u) << "not even kept for later";
        EXPECT_EQ(h.engine->deliverTouch(), nullptr);
        h.frames(1);
        EXPECT_EQ(journal(), (std::vector<std::string>{"B:update", "A:update"}));
    }
    EXPECT_EQ(probe("A").count, 0);
    // The canvas's last column still counts: only "Parked" lies beyond it.
    EXPECT_EQ(touchWorld(359.5f, -300), nullptr);
}

TEST_F(EngineTest, TouchesWithinOneFrameAreDeliveredOneAFrameInOrderAfterWhatTheFirstPutUp) {
    engine::Vec2 raiser = h.scene().worldToCanvas({250, -300});
    engine::Vec2 below = h.scene().worldToCanvas({0, -300});
    h.frames(1);
    journal().clear();
    // A double tap on "Raiser" and a tap on "Below", all between two frames.
    h.engine->touch(raiser);
    h.engine->touch(raiser);
    h.engine->touch(below);
    EXPECT_TRUE(journal().empty()) << "nothing runs until a frame takes the touches";
    EXPECT_EQ(h.engine->queuedTouches(), 3u);
    h.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:Raise", "B:update", "A:update"})) << "input first, one touch";
    EXPECT_TRUE(h.object("Shutter").shownInHierarchy());
    journal().clear();
    h.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"B:update", "A:update"})) << "the second landed on the cover";
    journal().clear();
    h.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:Hit", "B:update", "A:update"})) << "the third, in order";
    EXPECT_EQ(h.engine->queuedTouches(), 0u);

    // Delivered at once (as the console does), a touch is the coming frame's: the next waits.
    journal().clear();
    EXPECT_EQ(touchWorld(0, -300), &h.object("Below"));
    EXPECT_EQ(touchWorld(0, -300), nullptr);
    EXPECT_EQ(journal(), std::vector<std::string>{"A:Hit"});
    h.frames(2);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:Hit", "B:update", "A:update", "A:Hit", "B:update", "A:update"}));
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

TEST_F(EngineTest, ManyCallsSharingTheirDueFramesRunInSchedulingOrder) {
    // Hundreds of calls over a few due frames, scheduled in a scrambled order in two frames (the
    // second batch's delays land on the first batch's due frames), each call telling which object
    // it belongs to: within a due frame, A's and B's calls must come out in the order they were
    // scheduled, whatever the store's internal order.
    Probe* probes[] = {&probe("A"), &probe("B")};
    struct Scheduled {
        int dueFrame;
        int seq;
        std::string who;
    };
    std::vector<Scheduled> expected;
    unsigned seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    int seq = 0;
    for (int batch = 0; batch < 2; ++batch) {
        for (int i = 0; i < 300; ++i) {
            const int dueFrame = 10 + int(next() % 5) * 6;  // frames 10, 16, ..., 34
            Probe* p = probes[next() % 2];
            p->invoke(kLater, double(dueFrame - batch * 4) / 60.0);
            expected.push_back({dueFrame, seq++, p->object().name()});
        }
        h.frames(4);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.dueFrame < b.dueFrame; });
    std::vector<std::string> want;
    for (const Scheduled& s : expected) want.push_back(s.who + ":Later@" + std::to_string(s.dueFrame));
    journal().clear();
    h.frames(40);
    std::vector<std::string> got;
    for (const std::string& j : journal())
        if (j.find(":Later@") != std::string::npos) got.push_back(j);
    EXPECT_EQ(got, want);
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

TEST_F(EngineTest, TheNextWakeIsTheEarliestThingAFrameWillDoByItself) {
    // What a window at rest sleeps until: each source of the game's own events in turn.
    const double inf = std::numeric_limits<double>::infinity();
    h.frames(6);
    const double now = h.engine->time();
    EXPECT_EQ(h.engine->nextWake(), inf) << "nothing waits";

    probe("A").invoke(kLater, 0.5);
    probe("B").invoke(kLater, 2);
    EXPECT_DOUBLE_EQ(h.engine->nextWake(), now + 0.5) << "the earliest delayed call";

    auto banner = h.engine->ads().createBanner("unit", engine::AdSize::Banner, engine::AdPosition::Top);
    h.engine->ads().advance(now);
    banner->load({});
    EXPECT_NEAR(h.engine->nextWake(), now + engine::SimulatedAds::kLoadSeconds, 1e-6) << "an advert's load completing";

    h.engine->post([] {});
    EXPECT_EQ(h.engine->nextWake(), now) << "a posted event runs in the next frame";
    h.frames(1);
    EXPECT_GT(h.engine->nextWake(), h.engine->time());

    // A store that holds a change writes it out within its interval, which needs frames to run.
    TempDir data;
    auto file = std::make_unique<engine::FileStore>(data / "progress.sav", [](const std::string&) {}, 0.25);
    engine::FileStore* store = file.get();
    Harness stored = testing_support::makeHarness(probeRegistry(), dir.path().string(), std::move(file));
    stored.engine->loadScene("Second");
    stored.frames(30);
    EXPECT_EQ(stored.engine->nextWake(), inf);
    store->set("KEY_A", 1);
    EXPECT_NEAR(stored.engine->nextWake(), stored.engine->time(), 1e-9) << "a quarter second since the last write";
    stored.frames(1);
    EXPECT_EQ(stored.engine->nextWake(), inf) << "written out";
    store->set("KEY_A", 2);
    EXPECT_NEAR(stored.engine->nextWake(), stored.engine->time() + 0.25, 1e-6) << "a quarter second after that write";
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

TEST_F(EngineTest, APreparedSceneIsBuiltAheadAndStartedByItsNextLoadOnly) {
    journal().clear();
    const engine::Scene& ahead = h.engine->prepareScene("Second");
    EXPECT_NE(ahead.find("C"), nullptr);
    EXPECT_EQ(journal(), std::vector<std::string>{}) << "built, not created or started";
    EXPECT_EQ(h.scene().name(), "First");

    // The next load takes the scene built ahead, not the file as it is now...
    dir.write("scenes/Second.json", R"({"scene": "Second", "objects": [{"name": "D", "components": [{"type": "Probe"}]}]})");
    h.engine->loadScene("Second");
    EXPECT_NE(h.scene().find("C"), nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"C:awake", "C:start"}));
    // ...and only once: the load after it builds from the file again.
    h.engine->loadScene("Second");
    EXPECT_NE(h.scene().find("D"), nullptr);

    // A scene that cannot be built is refused and the shown one stays.
    dir.write("scenes/Broken.json", R"({"scene": "Broken", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    EXPECT_THROW(h.engine->prepareScene("Broken"), engine::ContentError);
    EXPECT_THROW(h.engine->prepareScene("Missing"), engine::ContentError);
    EXPECT_NE(h.scene().find("D"), nullptr);
}

// A scene built ahead a piece at a time (the web page does it between frames) is the scene built
// at once; a load while it is being built finishes it; a fault part way drops it.
TEST_F(EngineTest, ASceneBuiltAheadInPiecesIsTheSceneBuiltAtOnce) {
    std::vector<engine::DrawItem> atOnce, inPieces;
    engine::composeDrawList(h.engine->prepareScene("First"), atOnce);
    journal().clear();
    int pieces = 1;
    engine::Scene* built;
    while (!(built = h.engine->prepareSceneWhile("First", [] { return false; }))) ++pieces;
    engine::composeDrawList(*built, inPieces);
    EXPECT_EQ(inPieces, atOnce);
    // The file read, its one picture, its 18 objects and their fields, and the start order.
    EXPECT_EQ(pieces, 1 + 1 + 18 + 18 + 1);
    EXPECT_EQ(journal(), std::vector<std::string>{}) << "built, not created or started";

    // Every object in file order, each before its children, with its calls bound: "Over" calls
    // B then A, in the scene built ahead as in the one the first load built.
    h.engine->loadScene("First");
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:awake", "B:awake", "Sleeper:awake", "B:start", "A:start"}));
    journal().clear();
    EXPECT_EQ(touchWorld(0, 0), h.scene().find("Over"));
    EXPECT_EQ(std::vector<std::string>(journal().begin(), journal().begin() + 2),
              (std::vector<std::string>{"B:Hit", "A:Second"}));

    // A load in the middle of the build finishes it, and takes it.
    ASSERT_EQ(h.engine->prepareSceneWhile("Second", [] { return false; }), nullptr);
    dir.write("scenes/Second.json", R"({"scene": "Second", "objects": [{"name": "D"}]})");
    h.engine->loadScene("Second");
    EXPECT_NE(h.scene().find("C"), nullptr) << "the file as the build read it";
    ASSERT_EQ(h.engine->prepareSceneWhile("Second", [] { return false; }), nullptr) << "a build of its own";

    // A fault found part way throws, keeps nothing and leaves the shown scene; a next try starts over.
    dir.write("scenes/Broken.json", R"({"scene": "Broken", "objects": [{"name": "X"}, {"name": "X"}]})");
    auto tryBroken = [&] {
        int calls = 0;
        try {
            while (!h.engine->prepareSceneWhile("Broken", [] { return false; })) ++calls;
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("second object"), std::string::npos) << e.what();
            return calls;
        }
        ADD_FAILURE() << "Broken was built";
        return calls;
    };
    const int first = tryBroken();
    EXPECT_GT(first, 1) << "found part way";
    EXPECT_EQ(tryBroken(), first);
    EXPECT_NE(h.scene().find("C"), nullptr);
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
        describeProbe(d);
        d.step("FADE_1", &Probe::Second);
    });
    TempDir dir;
    dir.write("scenes/S.json", R"({"scene": "S", "objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
    auto h = testing_support::makeHarness(reg, dir.path().string());
    h.engine->loadScene("S");
    EXPECT_THROW(h.component<Probe>("P").invoke(kFadeSteps[0], 0), engine::ContentError);
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

// Classes for the lookup by C++ class: a base that code looks its kinds up by, two kinds of it
// (one table names the base, one does not), and a class of its own.
class Kind : public engine::Component {};
class NamedKind final : public Kind {};
class UnnamedKind final : public Kind {};
class Loner final : public engine::Component {};

TEST(ClassTables, AComponentIsFoundByItsOwnClassOrABaseItsTableNames) {
    engine::ComponentRegistry reg;
    reg.add<NamedKind>("NamedKind", [](engine::Describe<NamedKind>& d) { d.isAlso<Kind>(); });
    reg.add<UnnamedKind>("UnnamedKind", [](engine::Describe<UnnamedKind>&) {});
    reg.add<Loner>("Loner", [](engine::Describe<Loner>&) {});
    reg.add<Loner>("LonerToo", [](engine::Describe<Loner>&) {});  // a second name for one class
    TempDir dir;
    dir.write("scenes/S.json", R"({"scene": "S", "objects": [
      {"name": "Mixed", "components": [{"type": "UnnamedKind"}, {"type": "LonerToo"}, {"type": "NamedKind"}]},
      {"name": "Plain", "components": [{"type": "UnnamedKind"}]},
      {"name": "Empty"}]})");
    auto h = testing_support::makeHarness(reg, dir.path().string());
    h.engine->loadScene("S");
    auto at = [&](const char* object, std::size_t index) -> engine::Component* {
        return h.object(object).components().at(index);
    };
    struct Case {
        const char* what;
        engine::Component* found;
        engine::Component* expected;
    };
    const Case cases[] = {
        {"its own class", h.object("Mixed").component<UnnamedKind>(), at("Mixed", 0)},
        {"a class under its second name", h.object("Mixed").component<Loner>(), at("Mixed", 1)},
        {"a later component's class", h.object("Mixed").component<NamedKind>(), at("Mixed", 2)},
        {"the base, from the first table naming it", h.object("Mixed").component<Kind>(), at("Mixed", 2)},
        {"the base no table of the object names", h.object("Plain").component<Kind>(), nullptr},
        {"a class the object has none of", h.object("Plain").component<Loner>(), nullptr},
        {"an object without components", h.object("Empty").component<Loner>(), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
}

// A class whose families of handlers come from rows made while its table is described, gone
// before any handler runs: each handler must run with its own row whatever kind of worker it has.
struct Tally final : public engine::Component {
    static constexpr const char* kType = "Tally";
    std::vector<std::string> heard;
    struct Row {
        std::string name;
        std::string said;
    };
    void hear(const Row& r) { heard.push_back("member:" + r.said); }
};
void hearByFunction(Tally& t, const Tally::Row& r) { t.heard.push_back("function:" + r.said); }

TEST(ClassTables, EachHandlerOfAFamilyRunsWithItsOwnRowAfterTheRowsAreGone) {
    engine::ComponentRegistry reg;
    reg.add<Tally>("Tally", [](engine::Describe<Tally>& d) {
        auto rows = [](const std::string& prefix) {
            std::vector<Tally::Row> out;
            for (int n = 1; n <= 3; ++n) out.push_back({prefix + std::to_string(n), prefix + "#" + std::to_string(n)});
            return out;
        };
        d.handlers(rows("M"), &Tally::hear);
        d.handlers(rows("F"), hearByFunction);
        d.handlers(rows("L"), [](Tally& t, const Tally::Row& r) { t.heard.push_back("lambda:" + r.said); });
        const std::string tag = "closure:";  // a worker with a capture: too big for a plain call
        d.handlers(rows("C"), [tag](Tally& t, const Tally::Row& r) { t.heard.push_back(tag + r.said); });
    });
    TempDir dir;
    dir.write("scenes/S.json", R"({"scene": "S", "objects": [{"name": "T", "components": [{"type": "Tally"}]}]})");
    auto h = testing_support::makeHarness(reg, dir.path().string());
    h.engine->loadScene("S");
    Tally& t = h.component<Tally>("T");
    const engine::ClassInfo& info = t.classInfo();
    const std::pair<const char*, const char*> cases[] = {
        {"M2", "member:M#2"}, {"M3", "member:M#3"},     {"F1", "function:F#1"},
        {"F3", "function:F#3"}, {"L2", "lambda:L#2"}, {"C1", "closure:C#1"}, {"C3", "closure:C#3"},
    };
    for (const auto& [handler, heard] : cases) {
        const engine::MethodInfo* m = info.handler(handler);
        ASSERT_NE(m, nullptr) << handler;
        t.heard.clear();
        m->run(t);
        EXPECT_EQ(t.heard, std::vector<std::string>{heard}) << handler;
    }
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

// A family of handlers from a table, the way hotspots are: one row per handler, one worker.
class Walker : public engine::Component {
public:
    static constexpr const char* kType = "Walker";
    struct Hotspot {
        const char* name;
        const char* view;
        int needsClosed;  // the lock that must still be closed, 0 for none
    };
    static constexpr Hotspot kHotspots[] = {{"AAOku", "OKU", 7}, {"AAMigi", "MIGI", 0}, {"AAAT", "1_2", 0}};
    std::string wallNo = "MAE";
    std::array<int, 8> topen{};
    void open(const Hotspot& h) {
        if (h.needsClosed && topen[std::size_t(h.needsClosed)] == 1) return;
        wallNo = h.view;
    }
};

TEST(RowFamilies, EachRowOfATableIsAHandlerOfItsOwnNameRunByOneWorker) {
    engine::ComponentRegistry reg;
    reg.add<Walker>("Walker", [](engine::Describe<Walker>& d) {
        d.field("wallNo", &Walker::wallNo).field("t7open", &Walker::topen, 7);
        d.handlers(Walker::kHotspots, &Walker::open);
    });
    ASSERT_EQ(reg.find("Walker")->handlers.size(), 3u);
    TempDir dir;
    dir.write("scenes/W.json", R"({"scene": "W", "objects": [{"name": "W", "components": [{"type": "Walker"}]},
      {"name": "Oku", "pos": [0, 0], "size": [100, 100], "button": ["W.AAOku"]}]})");
    auto h = testing_support::makeHarness(reg, dir.path().string());
    h.engine->loadScene("W");
    Walker& w = h.component<Walker>("W");
    const engine::ClassInfo& info = w.classInfo();
    struct Case {
        const char* handler;
        int t7open;
        const char* view;
    };
    const Case cases[] = {{"AAMigi", 0, "MIGI"}, {"AAOku", 0, "OKU"}, {"AAAT", 1, "1_2"}, {"AAOku", 1, "1_2"}};
    for (const Case& c : cases) {
        w.topen[7] = c.t7open;
        h.engine->call(w, *info.handler(c.handler));
        EXPECT_EQ(w.wallNo, c.view) << c.handler << " with t7open " << c.t7open;
    }
    w.topen[7] = 0;
    h.tap("Oku");  // a control bound in the scene file by the row's name
    EXPECT_EQ(w.wallNo, "OKU");
}

// Links: a component's reference to another component, by C++ class.
class Linker : public engine::Component {
public:
    static constexpr const char* kType = "Linker";
    engine::Link<Probe> peer;
};

const engine::ComponentRegistry& linkRegistry() {
    static const engine::ComponentRegistry r = [] {
        engine::ComponentRegistry reg;
        reg.add<Linker>("Linker", [](engine::Describe<Linker>& d) { d.link("peer", &Linker::peer, "Peer"); });
        reg.add<Probe>("Probe", describeProbe);
        // A different C++ class whose type name only looks like the linked one.
        reg.add<Walker>("ProbeLookalike", [](engine::Describe<Walker>&) {});
        return reg;
    }();
    return r;
}

TEST(Links, ALinkIsBoundByItsClassWhenTheSceneLoadsOrTheSceneIsRefused) {
    struct Case {
        const char* what;
        const char* objects;   // besides the linker
        const char* fields;    // the linker's
        const char* boundTo;   // the object the link ends on, or null: the load is refused
        std::vector<std::string> words;  // in the error
    };
    const Case cases[] = {
        {"found by its name", R"({"name": "Peer", "components": [{"type": "Probe"}]})", "{}", "Peer", {}},
        {"the scene names another object", R"({"name": "Peer", "components": [{"type": "Probe"}]},
          {"name": "Elsewhere", "components": [{"type": "Probe"}]})", R"({"peer": "Elsewhere"})", "Elsewhere", {}},
        {"no such object", R"({"name": "Someone"})", "{}", nullptr, {"Linker.peer", "\"Peer\"", "Probe"}},
        {"the object carries another class", R"({"name": "Peer", "components": [{"type": "ProbeLookalike"}]})", "{}",
         nullptr, {"Linker.peer", "Probe", "\"Peer\""}},
        {"the named object carries none", R"({"name": "Peer", "components": [{"type": "Probe"}]}, {"name": "Bare"})",
         R"({"peer": "Bare"})", nullptr, {"Linker.peer", "\"Bare\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("scenes/Old.json", R"({"scene": "Old", "objects": [{"name": "Peer", "components": [{"type": "Probe"}]},
          {"name": "L", "components": [{"type": "Linker"}]}]})");
        dir.write("scenes/S.json", std::string(R"({"scene": "S", "objects": [)") + c.objects +
                                       R"(, {"name": "L", "components": [{"type": "Linker", "fields": )" + c.fields + "}]}]}");
        auto h = testing_support::makeHarness(linkRegistry(), dir.path().string());
        h.engine->loadScene("Old");
        if (c.boundTo) {
            h.engine->loadScene("S");
            Linker& l = h.component<Linker>("L");
            ASSERT_NE(l.peer.object, nullptr);
            EXPECT_EQ(l.peer.object->name(), c.boundTo);
            EXPECT_EQ(l.peer.component, h.object(c.boundTo).component<Probe>());
            continue;
        }
        try {
            h.engine->loadScene("S");
            ADD_FAILURE() << "the scene loaded";
        } catch (const engine::ContentError& e) {
            for (const auto& w : c.words) EXPECT_NE(std::string(e.what()).find(w), std::string::npos) << e.what();
        }
        EXPECT_EQ(h.scene().name(), "Old") << "a refused scene leaves the old one";
        EXPECT_EQ(h.component<Linker>("L").peer.component, &h.component<Probe>("Peer"));
    }
}

TEST(Links, AComponentIsFoundByItsCppClassUnderAnyTypeName) {
    engine::ComponentRegistry reg;
    reg.add<Probe>("Probe", describeProbe);
    reg.add<Probe>("Probe2", describeProbe);
    TempDir dir;
    dir.write("scenes/S.json", R"({"scene": "S", "objects": [{"name": "Second", "components": [{"type": "Probe2"}]}]})");
    auto h = testing_support::makeHarness(reg, dir.path().string());
    h.engine->loadScene("S");
    EXPECT_NE(h.object("Second").component<Probe>(), nullptr);
    EXPECT_EQ(h.object("Second").component<Walker>(), nullptr);
}

// A kept object whose fields and button point at objects of the scene it came from.
TEST(KeptObjects, ReferencesIntoTheOldSceneAreFoundAgainInTheNewOneOrTheLoadIsRefused) {
    TempDir dir;
    const std::string target = R"({"name": "Target", "components": [{"type": "Probe"}]}, )";
    auto scene = [](const std::string& name, const std::string& objects) {
        return R"({"scene": ")" + name + R"(", "objects": [)" + objects + R"({"name": "Filler"}]})";
    };
    dir.write("scenes/First.json", R"({"scene": "First", "objects": [
      {"name": "Target", "components": [{"type": "Probe"}]},
      {"name": "Kept", "survive": true, "pos": [0, 0], "size": [100, 100], "button": ["Target.Hit"],
       "components": [{"type": "Probe", "fields": {"other": "Target"}}, {"type": "Linker", "fields": {"peer": "Target"}}]}]})");
    dir.write("scenes/Second.json", scene("Second", target));
    dir.write("scenes/Third.json", scene("Third", ""));
    auto h = testing_support::makeHarness(linkRegistry(), dir.path().string());
    h.engine->loadScene("First");
    Probe& kept = *h.object("Kept").component<Probe>();

    h.engine->loadScene("Second");
    engine::Object& now = h.object("Target");
    EXPECT_EQ(kept.other, &now);
    EXPECT_EQ(h.object("Kept").component<Linker>()->peer.component, now.component<Probe>());
    h.tap("Kept");
    EXPECT_EQ(now.component<Probe>()->count, 1) << "the kept button calls the new scene's Target";

    try {
        h.engine->loadScene("Third");
        ADD_FAILURE() << "Third loaded although the kept object refers to a Target it lacks";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Target\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"Kept\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(h.scene().name(), "Second");
    EXPECT_EQ(kept.other, &h.object("Target"));
}

// Loads another scene from its start step.
class Forward : public engine::Component {
public:
    static constexpr const char* kType = "Forward";
    std::string next;
    void start() override { engine().loadScene(next); }
};

TEST(SceneLoads, ALoadAskedForByANewScenesStartStepHappensAtOnce) {
    engine::ComponentRegistry reg;
    reg.add<Forward>("Forward", [](engine::Describe<Forward>& d) { d.field("next", &Forward::next); });
    reg.add<Probe>("Probe", describeProbe);
    TempDir dir;
    auto forward = [](const char* name, const char* next) {
        return std::string(R"({"scene": ")") + name + R"(", "objects": [{"name": "F", "components": [{"type": "Forward", "fields": {"next": ")" +
               next + R"("}}]}]})";
    };
    dir.write("scenes/Splash.json", forward("Splash", "Menu"));
    dir.write("scenes/Loop.json", forward("Loop", "Loop"));
    dir.write("scenes/Menu.json", R"({"scene": "Menu", "objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
    auto h = testing_support::makeHarness(reg, dir.path().string());
    h.engine->loadScene("Splash");
    EXPECT_EQ(h.scene().name(), "Menu") << "without waiting for a frame";
    EXPECT_THROW(h.engine->loadScene("Loop"), engine::ContentError) << "a scene that loads itself for ever";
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
