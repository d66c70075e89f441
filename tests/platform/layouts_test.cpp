// Layouts: the canvas and the groups' places for each shape of screen, what follows a group that
// moved (the hit test, the words, the banner), a group nested in one the game moves, covers and
// backdrops, and the loader's checks, on a small fixture scene. Tests (tests/platform).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/screen_words.h"
#include "support/counter_component.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

using testing_support::Counter;
const engine::ComponentRegistry& registry() { return testing_support::counterRegistry(); }

// A window with a door in it and the banner's band above it (the view's group), a lamp on a
// slider the game moves (the bar's group) and on the slider a face that belongs to the window
// (shown by its own group as the view's group shows it, while the slider stands at x -1000), a
// cover over everything and a page with a backdrop. "tall" keeps the window at the top and the
// bar at the foot; "wide" puts the window at the left, 1.5 times larger, and the bar at the right.
constexpr const char* kScene = R"({"scene": "L", "canvas": [720, 1280],
  "pictures": {"p": {"placeholder": ""}, "dim": {"placeholder": ""}},
  "banner_band": "Band",
  "layouts": [
    {"name": "tall", "aspect": [0.4, 1.0], "canvas": [720, 1280], "places": [
      {"object": "ViewGroup", "at": [0.5, 0], "pos": [0, -640]},
      {"object": "BarGroup", "at": [0.5, 1], "pos": [0, 640]},
      {"object": "Inside", "at": [0.5, 0], "pos": [0, -640], "parent_at": [-1000, 0]}]},
    {"name": "wide", "aspect": [1.0, 3.0], "canvas": [2000, 1000], "places": [
      {"object": "ViewGroup", "at": [0, 0.5], "pos": [500, -300], "scale": 1.5},
      {"object": "BarGroup", "at": [1, 0.5], "pos": [-400, 400], "scale": 0.5},
      {"object": "Inside", "at": [0, 0.5], "pos": [500, -300], "scale": 1.5, "parent_at": [-1000, 0]}]}],
  "objects": [
    {"name": "Cover", "size": [720, 1280], "cover": true, "picture": "p", "touch": false},
    {"name": "Game", "components": [{"type": "Counter"}]},
    {"name": "ViewGroup", "size": [720, 1280], "clip": true, "children": [
      {"name": "Band", "pos": [0, 590], "size": [720, 100]},
      {"name": "Window", "describe": "A room.", "pos": [0, 200], "size": [600, 400], "clip": true, "picture": "p",
       "children": [{"name": "Door", "label": "the door", "pos": [100, 0], "size": [100, 200], "picture": "p",
                     "button": ["Game.Door"]}]}]},
    {"name": "BarGroup", "size": [720, 1280], "clip": true, "children": [
      {"name": "Slider", "pos": [-500, -500], "children": [
        {"name": "Lamp", "label": "the lamp", "pos": [500, 0], "size": [200, 100], "picture": "p",
         "button": ["Game.Lamp"]},
        {"name": "Inside", "clip_to": "Window", "children": [
          {"name": "Face", "label": "the face", "pos": [1100, 200], "size": [200, 200], "picture": "p",
           "button": ["Game.Door"]}]}]}]},
    {"name": "Page", "active": false, "size": [400, 600], "picture": "p", "backdrop": "dim"}
  ]})";

engine::CanvasRect canvasRect(const engine::Scene& scene, const engine::Object& o) {
    const engine::Rect r = o.worldRect();
    const engine::Vec2 c = scene.canvas();
    return {r.left + c.x / 2, c.y / 2 - r.top, r.right - r.left, r.top - r.bottom};
}

engine::Vec2 centreOf(const engine::CanvasRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

struct LayoutsTest : ::testing::Test {
    TempDir dir;
    testing_support::Harness h;
    void SetUp() override {
        dir.write("scenes/L.json", kScene);
        h = testing_support::makeHarness(registry(), dir.path().string());
        h.engine->loadScene("L");
    }
    const engine::SpokenControl* spoken(const std::string& name) const {
        static engine::ScreenWords words;
        words = engine::readScreen(*h.engine);
        return words.control(name);
    }
};

TEST_F(LayoutsTest, TheScreensShapeChoosesTheLayoutItsCanvasAndEachGroupsPlace) {
    struct Case {
        const char* screen;
        engine::Vec2 shape;
        const char* layout;
        engine::Vec2 canvas;
        engine::CanvasRect window, lamp;
    };
    const Case cases[] = {
        // The least canvas: every group where its file laid it out.
        {"9:16", {360, 640}, "tall", {720, 1280}, {60, 240, 600, 400}, {260, 1090, 200, 100}},
        // Taller: the window keeps its distance from the top, the bar from the foot.
        {"9:19.5", {720, 1560}, "tall", {720, 1560}, {60, 240, 600, 400}, {260, 1370, 200, 100}},
        // Taller than the range: held to its tallest canvas (bars beside it on the screen).
        {"beyond the tallest", {300, 1000}, "tall", {720, 1800}, {60, 240, 600, 400}, {260, 1610, 200, 100}},
        // Square is still upright: the canvas grows sideways and the groups stay centred.
        {"square", {1000, 1000}, "tall", {1280, 1280}, {340, 240, 600, 400}, {540, 1090, 200, 100}},
        {"16:9", {1920, 1080}, "wide", {2000, 1125}, {50, 262.5, 900, 600}, {1550, 387.5, 100, 50}},
        // Wider than the base: the canvas grows sideways; groups anchored to either side follow it.
        {"3:1", {3000, 1000}, "wide", {3000, 1000}, {50, 200, 900, 600}, {2550, 325, 100, 50}},
    };
    for (const Case& c : cases) {
        h.engine->setScreen(c.shape);
        const engine::Scene& s = h.scene();
        ASSERT_NE(s.layoutInUse(), nullptr) << c.screen;
        EXPECT_EQ(s.layoutInUse()->name, c.layout) << c.screen;
        EXPECT_EQ(s.canvas(), c.canvas) << c.screen;
        EXPECT_EQ(canvasRect(s, h.object("Window")), c.window) << c.screen;
        EXPECT_EQ(canvasRect(s, h.object("Lamp")), c.lamp) << c.screen;
        EXPECT_EQ(canvasRect(s, h.object("Cover")), (engine::CanvasRect{0, 0, c.canvas.x, c.canvas.y}))
            << c.screen << ": the cover covers the whole canvas";
        // Inside each group nothing moved.
        EXPECT_EQ(h.object("Door").localPosition(), (engine::Vec3{100, 0, 0})) << c.screen;
        EXPECT_EQ(h.object("Slider").localPosition(), (engine::Vec3{-500, -500, 0})) << c.screen;
    }
}

TEST_F(LayoutsTest, TheHitTestAndTheWordsFollowAGroupThatMoved) {
    const engine::Vec2 tallDoor = centreOf(canvasRect(h.scene(), h.object("Door")));
    h.engine->setScreen({1920, 1080});
    const engine::CanvasRect door = canvasRect(h.scene(), h.object("Door"));
    EXPECT_EQ(door, (engine::CanvasRect{575, 412.5, 150, 300}));
    EXPECT_NE(h.touch(tallDoor), &h.object("Door")) << "the door is no longer where it stood upright";
    h.frames(1);
    EXPECT_EQ(h.touch(centreOf(door)), &h.object("Door"));
    EXPECT_EQ(h.component<Counter>("Game").door, 1);
    const engine::SpokenControl* words = spoken("Door");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->bounds, door);
    h.frames(1);
    EXPECT_EQ(h.touch(words->press), &h.object("Door")) << "a press by the words lands on the door";
    // And back upright, the words find it where it stands again.
    h.engine->setScreen({720, 1280});
    ASSERT_NE(spoken("Door"), nullptr);
    EXPECT_EQ(spoken("Door")->bounds, (engine::CanvasRect{410, 340, 100, 200}));
}

TEST_F(LayoutsTest, ANestedGroupShowsItsObjectAsItsPlacesGroupWouldAndItsWindowHidesItOtherwise) {
    for (engine::Vec2 screen : {engine::Vec2{720, 1560}, engine::Vec2{1920, 1080}}) {
        h.engine->setScreen(screen);
        // The slider elsewhere: the face lies beside the window, which hides it.
        h.object("Slider").setLocalPosition({0, 0, 0});
        EXPECT_EQ(spoken("Face"), nullptr) << screen.x;
        h.object("Slider").setLocalPosition({-1000, 0, 0});
        // As if it were in the window's group at (100, 200) of the canvas its contents were laid on.
        const engine::Object& window = h.object("Window");
        const float scale = window.worldScale();
        const engine::Vec2 w = window.worldCentre(), face = h.object("Face").worldCentre();
        EXPECT_FLOAT_EQ(face.x, w.x + 100 * scale) << screen.x;
        EXPECT_FLOAT_EQ(face.y, w.y) << screen.x;
        EXPECT_FLOAT_EQ(h.object("Face").worldScale(), scale) << screen.x;
        ASSERT_NE(spoken("Face"), nullptr) << screen.x;
        h.frames(1);
        EXPECT_EQ(h.touch(spoken("Face")->press), &h.object("Face")) << screen.x;
        h.object("Slider").setLocalPosition({-500, -500, 0});
    }
}

TEST_F(LayoutsTest, ABackdropCoversAndTakesTheWholeCanvasWhileItsObjectShows) {
    h.engine->setScreen({1920, 1080});
    const engine::Vec2 door = centreOf(canvasRect(h.scene(), h.object("Door")));
    auto backdrops = [&] {
        std::vector<engine::DrawItem> items;
        h.engine->drawList(items);
        const engine::PictureId dim = h.engine->pictures().id("dim");
        int n = 0;
        for (const engine::DrawItem& item : items)
            if (item.picture == dim) {
                EXPECT_EQ(item.rect, (engine::CanvasRect{0, 0, 2000, 1125}));
                ++n;
            }
        return n;
    };
    EXPECT_EQ(backdrops(), 0);
    h.object("Page").setActive(true);
    EXPECT_EQ(backdrops(), 1);
    EXPECT_EQ(h.touch(door), &h.object("Page")) << "the backdrop takes a touch far beside its page";
    EXPECT_EQ(h.component<Counter>("Game").door, 0);
    // Parked beside the canvas, the page shows nothing of itself and its backdrop neither.
    h.object("Page").setLocalPosition({5000, 0, 0});
    EXPECT_EQ(backdrops(), 0);
    h.frames(1);
    EXPECT_EQ(h.touch(door), &h.object("Door"));
}

TEST_F(LayoutsTest, TheBannerStandsInItsBandAndTheCloseControlInTheCanvasCorner) {
    auto& ads = dynamic_cast<engine::SimulatedAds&>(h.engine->ads());
    EXPECT_EQ(ads.bannerRect(), engine::SimulatedAds::kBannerRect);
    h.engine->setScreen({720, 1560});
    EXPECT_EQ(ads.bannerRect(), engine::SimulatedAds::kBannerRect) << "the band keeps its distance from the top";
    h.engine->setScreen({1920, 1080});
    // The band is 1080 x 150 at the wide layout's scale: the banner keeps its own size in its middle.
    const engine::CanvasRect band = h.scene().bannerBand();
    EXPECT_EQ(band.w, 1080);
    EXPECT_EQ(ads.bannerRect(), (engine::CanvasRect{band.x + 220, band.y + 25, 640, 100}));
    EXPECT_EQ(ads.closeRect(), (engine::CanvasRect{1880, 20, 100, 100}));
    // A band smaller than the banner takes it shrunk to fit, keeping its shape.
    ads.arrange({720, 1280}, {100, 0, 320, 100});
    EXPECT_EQ(ads.bannerRect(), (engine::CanvasRect{100, 25, 320, 50}));
}

TEST(LayoutsLoading, ALayoutThatCannotBeAppliedIsAnErrorNamingIt) {
    struct Case {
        const char* what;
        std::string layouts;
        const char* message;
    };
    const Case cases[] = {
        {"a place naming no object", R"([{"name": "a", "aspect": [0.5, 1], "places": [{"object": "Nobody"}]}])",
         "layout \"a\" places no object \"Nobody\""},
        {"an aspect range the wrong way round", R"([{"name": "b", "aspect": [2, 1]}])", "layout \"b\": \"aspect\""},
        {"no aspect range", R"([{"name": "c"}])", "layout \"c\" needs \"aspect\""},
        {"a scale of nothing", R"([{"name": "d", "aspect": [0.5, 1], "places": [{"object": "O", "scale": 0}]}])",
         "\"scale\" of \"O\""},
        {"layouts that are no list", R"({"name": "e"})", "\"layouts\" must be a list"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("scenes/X.json", R"({"scene": "X", "layouts": )" + c.layouts +
                                       R"(, "objects": [{"name": "O", "size": [10, 10]}]})");
        testing_support::Harness h = testing_support::makeHarness(registry(), dir.path().string());
        try {
            h.engine->loadScene("X");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
