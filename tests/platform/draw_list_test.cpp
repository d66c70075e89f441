// The draw list and the hit test over a nested tree: places worked out on the way down agree with
// each object's own world rectangle, dimming reaches everything on a resting button, clipping
// windows nest, and both follow the tree as it changes (objects shown, hidden, added at run time,
// kept across a load), the flat layout they scan kept up to date through every kind of edit.
// Tests (tests/platform).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "game/register.h"
#include "platform/engine.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

// Offsets that are not whole numbers at every depth, a resting button carrying pictures two levels
// down, and a clipping window inside another.
constexpr const char* kNested = R"({
  "scene": "Nested", "canvas": [720, 1280],
  "pictures": {"p": {"placeholder": "P"}},
  "objects": [
    {"name": "Panel", "pos": [-1000.25, 312.5], "children": [
      {"name": "Cell", "pos": [1000.5, -300.75], "size": [300, 300], "clip": true, "picture": "p", "children": [
        {"name": "Inner", "pos": [10.125, 20.25], "size": [200, 200], "clip": true, "children": [
          {"name": "Deep", "pos": [90, 0], "size": [60, 60], "picture": "p", "button": []},
          {"name": "Gone", "pos": [400, 0], "size": [60, 60], "picture": "p"}
        ]}
      ]}
    ]},
    {"name": "Resting", "pos": [0, -400], "size": [200, 100], "button": {"calls": [], "pressable": false}, "children": [
      {"name": "Label", "pos": [5, 0], "size": [100, 50], "children": [
        {"name": "Glyph", "pos": [5, 0], "size": [20, 20], "picture": "p", "button": []}
      ]}
    ]},
    {"name": "Plain", "pos": [0, 500], "size": [100, 100], "picture": "p"}
  ]})";

engine::CanvasRect canvasRectOf(const engine::Scene& scene, const engine::Object& o) {
    const engine::Rect r = o.worldRect();
    const engine::Vec2 topLeft = scene.worldToCanvas({r.left, r.top});
    return {topLeft.x, topLeft.y, r.right - r.left, r.top - r.bottom};
}

TEST(DrawList, PlacesDimmingAndClipsFollowTheWholeTree) {
    TempDir dir;
    dir.write("scenes/Nested.json", kNested);
    engine::ComponentRegistry none;
    auto h = testing_support::makeHarness(none, dir.path().string());
    h.engine->loadScene("Nested");
    const engine::Scene& scene = h.scene();

    std::vector<engine::DrawItem> items;
    engine::composeDrawList(scene, items);
    struct Expect {
        const char* name;
        float alpha;
    };
    // "Gone" lies outside its window and is left out.
    const Expect expected[] = {{"Cell", 1}, {"Deep", 1}, {"Glyph", engine::kDimmedAlpha}, {"Plain", 1}};
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::Object& o = h.object(expected[i].name);
        EXPECT_EQ(items[i].rect, canvasRectOf(scene, o)) << expected[i].name;
        EXPECT_FLOAT_EQ(items[i].alpha, expected[i].alpha) << expected[i].name;
    }
    // "Deep" reaches past the right edge of "Inner", which clips it: its visible part ends there.
    const engine::CanvasRect inner = canvasRectOf(scene, h.object("Inner"));
    EXPECT_FLOAT_EQ(items[1].clip.x + items[1].clip.w, inner.x + inner.w);

    // A tap at the centre of each touchable object finds it, the way the console's `tap` aims.
    for (const char* name : {"Deep", "Glyph", "Plain"}) {
        engine::Object* hit = h.tap(name);
        EXPECT_EQ(hit ? hit->name() : "", name);
    }
}

// Each object draws the picture of its own name, so a draw list reads as the names it shows.
constexpr const char* kRoom = R"({
  "scene": "Room", "canvas": [720, 1280],
  "pictures": {"Back": {"placeholder": "B"}, "Table": {"placeholder": "T"}, "Lamp": {"placeholder": "L"},
               "Shade": {"placeholder": "S"}, "Cover": {"placeholder": "C"}, "Vase": {"placeholder": "V"}},
  "objects": [
    {"name": "Back", "size": [720, 1280], "picture": "Back"},
    {"name": "Room", "pos": [0, 100], "children": [
      {"name": "Table", "pos": [-150, 0], "size": [200, 200], "picture": "Table"},
      {"name": "Lamp", "pos": [150, 0], "size": [100, 100], "picture": "Lamp", "survive": true, "children": [
        {"name": "Shade", "pos": [0, 30], "size": [50, 20], "picture": "Shade"}
      ]}
    ]},
    {"name": "Cover", "pos": [0, -500], "size": [300, 100], "picture": "Cover", "active": false}
  ]})";
constexpr const char* kHall = R"({
  "scene": "Hall", "canvas": [720, 1280],
  "pictures": {"Hall": {"placeholder": "H"}, "Door": {"placeholder": "D"}},
  "objects": [
    {"name": "Hall", "size": [720, 1280], "picture": "Hall"},
    {"name": "Door", "pos": [0, 200], "size": [200, 300], "picture": "Door"}
  ]})";

// The names the draw list shows, in drawing order; each item must lie where its object's own
// world rectangle (worked out up the tree, not by the walk) says.
std::vector<std::string> drawn(const testing_support::Harness& h) {
    std::vector<engine::DrawItem> items;
    h.engine->drawList(items);
    std::vector<std::string> names;
    for (const engine::DrawItem& item : items) {
        names.push_back(h.scene().pictures().get(item.picture)->name);
        EXPECT_EQ(item.rect, canvasRectOf(h.scene(), h.object(names.back()))) << names.back();
    }
    return names;
}

// What a touch at the centre of `name` lands on, by the scene's hit test.
std::string hitAt(const testing_support::Harness& h, const std::string& name) {
    const engine::Object* hit = h.scene().hitTest(h.object(name).worldCentre());
    return hit ? hit->name() : "";
}

using Names = std::vector<std::string>;

TEST(DrawList, FollowsTheTreeAsObjectsAreShownAddedAndKeptAcrossALoad) {
    TempDir dir;
    dir.write("scenes/Room.json", kRoom);
    dir.write("scenes/Hall.json", kHall);
    engine::ComponentRegistry none;
    auto h = testing_support::makeHarness(none, dir.path().string());
    h.engine->loadScene("Room");
    EXPECT_EQ(drawn(h), (Names{"Back", "Table", "Lamp", "Shade"}));
    EXPECT_EQ(hitAt(h, "Shade"), "Shade");
    EXPECT_EQ(hitAt(h, "Cover"), "Back") << "a hidden object takes no touch";

    // Hidden and shown between two frames: a hidden parent takes its whole tree away.
    h.object("Room").setActive(false);
    h.object("Cover").setActive(true);
    EXPECT_EQ(drawn(h), (Names{"Back", "Cover"}));
    EXPECT_EQ(hitAt(h, "Table"), "Back");
    EXPECT_EQ(hitAt(h, "Cover"), "Cover");

    // Changed through the pointers the game holds, then moved and shown again.
    engine::Image* shade = h.object("Shade").image();
    shade->alpha = 0;
    h.object("Room").setActive(true);
    h.object("Room").setLocalPosition({40, -60, 0});
    EXPECT_EQ(drawn(h), (Names{"Back", "Table", "Lamp", "Cover"}));
    shade->alpha = 1;
    EXPECT_EQ(drawn(h), (Names{"Back", "Table", "Lamp", "Shade", "Cover"}));

    // Added at run time: a child drawn after its parent's earlier children, a root drawn last.
    engine::Scene& scene = h.scene();
    engine::Object& vase = scene.createObject("Vase", &h.object("Table"));
    vase.setSize({40, 80});
    vase.setImage({scene.pictures().id("Vase"), 1});
    vase.setTakesTouch(true);
    engine::Object& top = scene.createObject("Top", nullptr);
    top.setSize({720, 1280});
    top.setImage({scene.pictures().id("Back"), 1});
    top.setTakesTouch(true);
    EXPECT_EQ(drawn(h), (Names{"Back", "Table", "Vase", "Lamp", "Shade", "Cover", "Back"}));
    EXPECT_EQ(hitAt(h, "Vase"), "Top");
    top.setTakesTouch(false);
    EXPECT_EQ(hitAt(h, "Vase"), "Vase");
    EXPECT_EQ(hitAt(h, "Shade"), "Shade");

    // The lamp leaves its room for the hall, shade and all, and is drawn over the hall's own
    // objects at its local position, now its world position.
    h.engine->loadScene("Hall");
    EXPECT_EQ(drawn(h), (Names{"Hall", "Door", "Lamp", "Shade"}));
    EXPECT_EQ(h.object("Lamp").worldCentre(), (engine::Vec2{150, 0}));
    EXPECT_EQ(h.object("Lamp").parent(), nullptr);
    EXPECT_EQ(hitAt(h, "Shade"), "Shade");
    EXPECT_EQ(hitAt(h, "Door"), "Door");
    // The image the game held before the load is still the one drawn.
    shade->alpha = 0;
    EXPECT_EQ(drawn(h), (Names{"Hall", "Door", "Lamp"}));
    h.object("Lamp").setActive(false);
    EXPECT_EQ(drawn(h), (Names{"Hall", "Door"}));
    EXPECT_EQ(hitAt(h, "Shade"), "Hall");
}

// The same two answers worked out by walking the tree from scratch, as a frame would with no

// What a finger meets aiming at each object: the scene's answer for the console's `tap` and the
// web page's walk. A part of the object or what holds it is the object reached; a later sibling
// over it covers it; a centre beside the canvas is out of reach.
TEST(SceneReach, ReachesAnObjectItsPartsOrItsHolderAndNothingCovered) {
    TempDir dir;
    dir.write("scenes/Reach.json", R"({
      "scene": "Reach", "canvas": [720, 1280],
      "pictures": {"p": {"placeholder": "P"}},
      "objects": [
        {"name": "Back", "size": [720, 1280], "picture": "p"},
        {"name": "Table", "pos": [-150, 0], "size": [200, 200], "picture": "p"},
        {"name": "Lamp", "pos": [150, 0], "size": [100, 100], "picture": "p", "children": [
          {"name": "Bulb", "size": [20, 20], "picture": "p"}
        ]},
        {"name": "Frame", "pos": [0, 300], "size": [200, 100], "picture": "p", "children": [
          {"name": "Knob", "size": [50, 50], "picture": "p", "touch": false}
        ]},
        {"name": "Cover", "pos": [-150, 0], "size": [100, 100], "picture": "p"},
        {"name": "Aside", "pos": [500, 0], "size": [50, 50], "picture": "p"}
      ]})");
    engine::ComponentRegistry none;
    auto h = testing_support::makeHarness(none, dir.path().string());
    h.engine->loadScene("Reach");
    struct Case {
        const char* name;
        bool onCanvas;
        const char* coveredBy;  // "" when the finger reaches it
    };
    const Case cases[] = {
        {"Bulb", true, ""},      // itself
        {"Lamp", true, ""},      // its centre is its own part's
        {"Knob", true, ""},      // takes no touch: the frame that holds it does
        {"Table", true, "Cover"},
        {"Aside", false, ""},
    };
    for (const Case& c : cases) {
        const engine::Scene::Reach reach = h.scene().reach(h.object(c.name));
        EXPECT_EQ(reach.onCanvas, c.onCanvas) << c.name;
        EXPECT_EQ(reach.coveredBy ? reach.coveredBy->name() : "", c.coveredBy) << c.name;
        if (c.onCanvas) {
            EXPECT_EQ(reach.at, h.scene().worldToCanvas(h.object(c.name).worldCentre())) << c.name;
        }
    }
}

// layout kept: what the layout's arrays must agree with after any edit.
std::vector<engine::DrawItem> drawnByTheTree(const engine::Scene& scene) {
    std::vector<engine::DrawItem> out;
    const engine::Vec2 canvas = scene.canvas();
    const engine::Rect screen{-canvas.x / 2, -canvas.y / 2, canvas.x / 2, canvas.y / 2};
    auto toCanvas = [&](const engine::Rect& r) {
        return engine::CanvasRect{r.left + canvas.x / 2, canvas.y / 2 - r.top, r.right - r.left, r.top - r.bottom};
    };
    const engine::CanvasRect whole{0, 0, canvas.x, canvas.y};
    scene.forEachPlacedNode([&](const engine::ObjectNode& n, const engine::Scene::Placement& at) {
        const engine::Rect visible = at.world().intersect(at.clip).intersect(screen);
        // A backdrop covers the canvas beneath its object while the object is on it.
        if (n.backdrop != engine::kNoPicture && !visible.empty()) out.push_back({n.backdrop, whole, whole, 1.0f});
        if (!n.hasImage || n.image.picture == engine::kNoPicture) return;
        float alpha = std::clamp(n.image.alpha, 0.0f, 1.0f) * (at.onRestingButton ? engine::kDimmedAlpha : 1.0f);
        if (alpha > 0 && !visible.empty()) out.push_back({n.image.picture, toCanvas(at.world()), toCanvas(visible), alpha});
    });
    return out;
}

const engine::Object* hitByTheTree(const engine::Scene& scene, engine::Vec2 p) {
    const engine::Object* hit = nullptr;  // the last in drawing order is the topmost
    const engine::Vec2 canvas = scene.canvas();
    const engine::Rect screen{-canvas.x / 2, -canvas.y / 2, canvas.x / 2, canvas.y / 2};
    scene.forEachPlaced([&](const engine::Object& o, const engine::Scene::Placement& at) {
        if (!o.takesTouch()) return;
        const bool backdrop = o.backdrop() != engine::kNoPicture && screen.contains(p) &&
                              !at.world().intersect(at.clip).intersect(screen).empty();
        if (backdrop || (at.clip.contains(p) && at.world().contains(p))) hit = &o;
    });
    return hit;
}

TEST(DrawList, LayoutFollowsEveryKindOfEdit) {
    auto h = testing_support::gameHarness();
    h.engine->loadScene("GameScene");
    engine::Scene& scene = h.scene();
    std::vector<engine::Object*> objects;
    std::function<void(engine::Object&)> collect = [&](engine::Object& o) {
        objects.push_back(&o);
        for (engine::Object* child : o.children()) collect(*child);
    };
    for (engine::Object* root : scene.roots()) collect(*root);
    ASSERT_GT(objects.size(), 100u);

    // Each edit a frame's steps may make, on objects picked at random (one seed: the same run each
    // time); some frames make one, some many, so that both ways of catching up are taken.
    std::mt19937 random(38);
    auto pick = [&] { return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(random)]; };
    auto offset = [&] { return float(std::uniform_int_distribution<int>(-300, 300)(random)) / 2; };
    const std::vector<std::function<void(engine::Object&)>> edits = {
        [](engine::Object& o) { o.setActive(!o.activeSelf()); },
        [&](engine::Object& o) { o.setLocalPosition({o.localPosition().x + offset(), o.localPosition().y + offset(), 0}); },
        [](engine::Object& o) { o.setScale(o.scale() == 1 ? 0.5f : 1); },
        [&](engine::Object& o) { o.setSize({o.size().x + offset(), o.size().y + offset()}); },
        [](engine::Object& o) { o.setClipsChildren(!o.clipsChildren()); },
        [](engine::Object& o) { o.setTakesTouch(!o.takesTouch()); },
        [](engine::Object& o) {
            if (engine::Button* b = o.button()) b->pressable = !b->pressable;
        },
        [](engine::Object& o) {
            if (!o.image()) o.setImage({0, 1});
        },
    };
    // The game changes a picture or its alpha through the image, which tells the layout nothing:
    // frames that make only these edits must show them all the same.
    const std::vector<std::function<void(engine::Object&)>> imageEdits = {
        [](engine::Object& o) {
            if (engine::Image* image = o.image()) image->picture = image->picture == engine::kNoPicture ? 0 : engine::kNoPicture;
        },
        [](engine::Object& o) {
            if (engine::Image* image = o.image()) image->alpha = image->alpha > 0.5f ? 0 : 1;
        },
    };
    std::uniform_int_distribution<std::size_t> which(0, edits.size() - 1);
    std::uniform_real_distribution<float> x(0, 720), y(0, 1280);
    std::vector<engine::DrawItem> items;
    for (int frame = 0; frame < 300; ++frame) {
        const int count = frame % 10 == 9 ? 200 : 1 + frame % 3;
        for (int i = 0; i < count; ++i) edits[which(random)](*pick());
        engine::composeDrawList(scene, items);
        ASSERT_EQ(items, drawnByTheTree(scene)) << "frame " << frame;
        for (int i = 0; i < 20; ++i) {
            const engine::Vec2 p = scene.canvasToWorld({x(random), y(random)});
            ASSERT_EQ(scene.hitTest(p), hitByTheTree(scene, p)) << "frame " << frame << " at " << p.x << ", " << p.y;
        }
        for (int i = 0; i < 10; ++i) imageEdits[std::size_t(i % 2)](*pick());
        engine::composeDrawList(scene, items);
        ASSERT_EQ(items, drawnByTheTree(scene)) << "frame " << frame << ", after edits of images only";
    }
}

}  // namespace
