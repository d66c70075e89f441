// The draw list and the hit test over a nested tree: places worked out on the way down agree with
// each object's own world rectangle, dimming reaches everything on a resting button, clipping
// windows nest. Tests (tests/platform).
#include <gtest/gtest.h>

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

}  // namespace
