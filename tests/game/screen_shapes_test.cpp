// The game on screens of every shape: the canvas takes the screen's shape, the picture, the strip,
// the bar, the banner's band and the title's buttons lie on it and apart, the picture is as large
// as the landscape goal asks, and a scene loaded later takes the layout too. Tests (tests/game).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "support/test_support.h"

namespace {

struct Shape {
    const char* screen;
    engine::Vec2 size;
    const char* layout;
};
// Phones upright and on their side, tablets both ways, desktop windows and browsers.
const Shape kShapes[] = {
    {"360 x 640 phone", {360, 640}, "portrait"},        {"390 x 844 phone", {390, 844}, "portrait"},
    {"412 x 915 phone", {412, 915}, "portrait"},        {"9:21.5 phone", {900, 2150}, "portrait"},
    {"768 x 1024 tablet", {768, 1024}, "portrait"},     {"1024 x 768 tablet", {1024, 768}, "landscape_near_square"},
    {"844 x 390 phone on its side", {844, 390}, "landscape"}, {"1280 x 720 browser", {1280, 720}, "landscape"},
    {"1920 x 1080 desktop", {1920, 1080}, "landscape"}, {"1280 x 1024 monitor", {1280, 1024}, "landscape_near_square"},
};

engine::Rect canvasWorld(const engine::Scene& s) {
    return {-s.canvas().x / 2, -s.canvas().y / 2, s.canvas().x / 2, s.canvas().y / 2};
}

bool inside(const engine::Rect& in, const engine::Rect& out) {
    const float slack = 0.01f;
    return in.left >= out.left - slack && in.right <= out.right + slack && in.bottom >= out.bottom - slack &&
           in.top <= out.top + slack;
}

bool apart(const engine::Rect& a, const engine::Rect& b) { return a.intersect(b).empty(); }

engine::Rect bandRect(const engine::Scene& s) {
    const engine::CanvasRect b = s.bannerBand();
    return {b.x - s.canvas().x / 2, s.canvas().y / 2 - (b.y + b.h), b.x + b.w - s.canvas().x / 2, s.canvas().y / 2 - b.y};
}

TEST(ScreenShapes, TheGameSceneFillsEveryScreenWithItsGroupsOnTheCanvasAndApart) {
    auto h = testing_support::gameHarness();
    h.engine->loadScene("GameScene");
    h.frames(1);
    for (const Shape& shape : kShapes) {
        h.engine->setScreen(shape.size);
        const engine::Scene& s = h.scene();
        ASSERT_NE(s.layoutInUse(), nullptr);
        EXPECT_EQ(s.layoutInUse()->name, shape.layout) << shape.screen;
        // No bars: the canvas has the screen's shape, to a unit.
        EXPECT_NEAR(s.canvas().x / s.canvas().y, shape.size.x / shape.size.y, 1.0 / s.canvas().y) << shape.screen;
        EXPECT_GE(std::min(s.canvas().x, s.canvas().y), 720) << shape.screen;
        const engine::Rect canvas = canvasWorld(s);
        const engine::Rect window = h.object("ViewWindow").worldRect();
        std::vector<std::pair<std::string, engine::Rect>> parts = {{"the picture", window}, {"the banner's band", bandRect(s)}};
        for (const char* name : {"Item1_Icon", "Item5_Icon", "Item6_Icon", "Item10_Icon", "Back", "ExamineButton", "MenuButton"})
            parts.push_back({name, h.object(name).worldRect()});
        for (const auto& [name, rect] : parts) EXPECT_TRUE(inside(rect, canvas)) << shape.screen << ": " << name << " off the canvas";
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_TRUE(apart(parts[i].second, parts[j].second))
                    << shape.screen << ": " << parts[i].first << " and " << parts[j].first << " overlap";
        // The bar's bonus face, the folding screen, lies beside the picture's window while the bar
        // shows its ordinary face, and over the storeroom's right half while it shows the other.
        engine::Object& bar = h.object("LeftRightBack");
        const engine::Vec3 ordinary = bar.localPosition();
        EXPECT_TRUE(apart(h.object("BonusScreen").worldRect(), window)) << shape.screen;
        bar.setLocalPosition({-1000, -170, 0});
        const engine::Rect face = h.object("BonusScreen").worldRect();
        EXPECT_TRUE(inside(face, window) && face.left > (window.left + window.right) / 2 - 1) << shape.screen;
        bar.setLocalPosition(ordinary);
        // Covers take the whole canvas.
        for (const char* cover : {"Background", "Clear_fadeout", "Clear_fadein", "OmkFade_Go"}) {
            const engine::Rect r = h.object(cover).worldRect();
            EXPECT_TRUE(inside(canvas, r) && inside(r, canvas)) << shape.screen << ": " << cover;
        }
        if (std::string(shape.layout) != "portrait") {
            // The picture stands at the left; beside the strip and the bar, the screen's full
            // height less its frame; above them, near three quarters of it.
            const float onScreen = (window.top - window.bottom) / s.canvas().y * shape.size.y;
            EXPECT_LT(window.left + window.right, 0) << shape.screen << ": the picture is not at the left";
            if (shape.size.x / shape.size.y >= 16.0f / 9 - 0.01f) {
                EXPECT_GE((window.top - window.bottom) / s.canvas().y, 0.84f) << shape.screen;
            } else if (shape.size.x / shape.size.y >= 1.25f) {
                EXPECT_GE((window.top - window.bottom) / s.canvas().y, 0.7f) << shape.screen;
            }
            if (shape.size == engine::Vec2{1920, 1080}) {
                EXPECT_GE(onScreen, 850) << "the picture on a 1920 x 1080 screen";
            }
        }
    }
}

TEST(ScreenShapes, TheTitleKeepsItsButtonsOnTheCanvasAndALaterSceneTakesTheLayout) {
    auto h = testing_support::gameHarness();
    h.engine->setScreen({1920, 1080});
    h.engine->loadScene("TitleScene");
    h.frames(1);
    EXPECT_EQ(h.scene().canvas(), (engine::Vec2{2276, 1280})) << "a scene loaded after the screen was told";
    for (const Shape& shape : kShapes) {
        h.engine->setScreen(shape.size);
        const engine::Rect canvas = canvasWorld(h.scene());
        const engine::Rect title = h.object("Title").worldRect();
        for (const char* name : {"NewGame", "Continue", "Privacy"}) {
            const engine::Rect b = h.object(name).worldRect();
            EXPECT_TRUE(inside(b, canvas)) << shape.screen << ": " << name;
            if (std::string(shape.layout) != "portrait") {
                EXPECT_TRUE(apart(b, title)) << shape.screen << ": " << name << " on the title's picture";
            }
        }
        EXPECT_TRUE(inside(h.object("NewGameCheck").worldRect(), canvas)) << shape.screen;
    }
    h.engine->loadScene("GameScene");
    EXPECT_EQ(h.scene().layoutInUse()->name, "landscape_near_square") << "the last screen told was a 5:4 monitor";
    EXPECT_EQ(h.scene().canvas(), (engine::Vec2{1681, 1345}));
}

}  // namespace
