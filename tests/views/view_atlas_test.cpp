// The view atlas: each view's panel position, names without a cell, and the game scene's panel
// holding a cell for every view where the table says. Tests (tests/views).
#include <gtest/gtest.h>

#include <set>

#include "state/move_manager.h"
#include "support/test_support.h"
#include "views/view_atlas.h"

namespace {

// Checks the view table twice: by its own lookups, and against a loaded GameScene. The scene tests
// write a view's name to wallNo, call Display, then compare where the panel m.move stands.
// positionOf takes the expected position straight from the table; it reads the found cell without
// testing it, so callers must pass a name that has one.
engine::Vec3 positionOf(const std::string& view) {
    auto cell = game::findView(view);
    return game::panelPositionFor(cell->row, cell->column);
}

TEST(ViewAtlas, PanelPositionsOfViews) {
    // Literal positions, so that a change in the row or column arithmetic shows. The y values run
    // 0, 716, then 600 more per row: 716 + 5 * 600 = 3716.
    const std::pair<const char*, engine::Vec3> cases[] = {
        {"MAE", {-700, 0, 0}},         {"LAMPOPEN", {-14000, 3116, 0}}, {"HASIGOUE", {-6300, 3716, 0}},
        {"TUKUE", {-700, 716, 0}},     {"WINEUE", {-700, 1316, 0}},     {"ROKU6", {-13300, 0, 0}},
        {"STAORUPASSOPEN", {-14000, 1916, 0}}, {"YUKAE2", {-13300, 3716, 0}}, {"BIRIUP", {-12600, 2516, 0}},
    };
    for (const auto& [view, expected] : cases) {
        ASSERT_TRUE(game::findView(view)) << view;
        EXPECT_EQ(positionOf(view), expected) << view;
    }
}

TEST(ViewAtlas, HoldsEachOfTheHundredAndThirtyThreeViewsOnce) {
    std::set<std::string_view> names;
    // A repeated name fails here and is named; a dropped one shows only in the count below.
    for (const auto& cell : game::viewCells()) EXPECT_TRUE(names.insert(cell.name).second) << cell.name;
    EXPECT_EQ(names.size(), 133u);
}

TEST(ViewAtlas, NamesWithoutACellAreNotViews) {
    for (const char* name : {"1_2", "1_3", "", "mae", "MAE ", "MAEX", "TV2"}) EXPECT_FALSE(game::findView(name)) << name;
}

// Googletest builds a new fixture object per test, so each starts with its own harness and freshly
// loaded scene, and no panel position carries over.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { h.engine->loadScene("GameScene"); }
    game::MoveManager& moves() { return h.component<game::MoveManager>("MoveManager"); }
    testing_support::Harness h = testing_support::gameHarness();
};

TEST_F(DisplayTest, MovesThePanelToTheViewsCellAndLeavesItForNamesWithoutOne) {
    auto& m = moves();
    m.wallNo = "LAMPOPEN";
    m.Display();
    // A second call must not shift the panel again: the position is set, not added.
    m.Display();
    EXPECT_EQ(m.move->localPosition(), (engine::Vec3{-14000, 3116, 0}));
    for (const char* unknown : {"1_2", "1_3", "nowhere"}) {
        m.wallNo = unknown;
        m.Display();
        EXPECT_EQ(m.move->localPosition(), (engine::Vec3{-14000, 3116, 0})) << unknown;
    }
}

TEST_F(DisplayTest, ADelayedDisplayShowsTheViewCurrentWhenItRuns) {
    static const engine::Step<game::MoveManager> display{"Display"};
    auto& m = moves();
    m.wallNo = "NAKAOPEN";
    m.invoke(display, 0.18);
    m.wallNo = "SANDAN";  // the back button, within the 0.18 s
    // Ten frames fall short of the 0.18 s and the eleventh reaches it, as with frames of 1/60 s:
    // 10/60 is about 0.167, 11/60 about 0.183.
    h.frames(10);
    EXPECT_EQ(m.move->localPosition(), positionOf("MAE")) << "not yet due";
    h.frames(1);
    EXPECT_EQ(m.move->localPosition(), positionOf("SANDAN"));
}

// The pictures must sit where the table sends the panel: a cell at the opposite of its panel
// position lands in the middle of the view window.
TEST_F(DisplayTest, EveryViewHasItsPictureCellInTheWindowWhenShown) {
    auto& m = moves();
    engine::Object* window = m.move->parent();
    ASSERT_TRUE(window && window->clipsChildren());
    for (const auto& cell : game::viewCells()) {
        engine::Object* picture = h.scene().find(std::string(cell.name));
        ASSERT_NE(picture, nullptr) << cell.name;
        // The picture has to hang on the panel itself to travel with it when Display moves the
        // panel.
        ASSERT_EQ(picture->parent(), m.move) << cell.name;
        m.wallNo = std::string(cell.name);
        m.Display();
        engine::Vec2 centre = picture->worldCentre(), expected = window->worldCentre();
        EXPECT_EQ(centre.x, expected.x) << cell.name;
        EXPECT_EQ(centre.y, expected.y) << cell.name;
        EXPECT_NE(picture->image(), nullptr) << cell.name;
    }
}

}  // namespace
