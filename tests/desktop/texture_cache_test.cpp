// The window's texture cache: what it keeps within its budget while frames draw and while the
// window prepares pictures ahead, and the rasterizer that lets go of parsed documents.
// Tests (tests/desktop).
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "frontends/desktop/window.h"
#include "frontends/render/renderer.h"
#include "support/test_support.h"

namespace {

using Ahead = desktop::TextureCache::Ahead;

constexpr int kSide = 50;                           // every texture here is kSide x kSide
constexpr std::size_t kTexture = kSide * kSide * 4;  // ... and takes this many bytes

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, 100, 100, 0);
        ASSERT_TRUE(window_) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_TRUE(renderer_) << SDL_GetError();
        harness_.engine->loadScene("TitleScene");
        ASSERT_GE(harness_.engine->pictures().size(), 5u);
        cache_ = std::make_unique<desktop::TextureCache>(renderer_, harness_.engine->pictures());
        cache_->setBudget(3 * kTexture);
    }
    void TearDown() override {
        cache_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    // One frame drawing these pictures.
    void frame(std::initializer_list<engine::PictureId> pictures) {
        bool opaque = false;
        for (engine::PictureId p : pictures) EXPECT_TRUE(cache_->get(p, kSide, kSide, opaque));
        cache_->endFrame();
    }
    bool has(engine::PictureId p) const { return cache_->has(p, kSide, kSide); }
    Ahead prepare(engine::PictureId p) { return cache_->prepare(p, kSide, kSide); }

    testing_support::Harness harness_ = testing_support::gameHarness();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<desktop::TextureCache> cache_;
};

// Ahead of need, pictures are held in the order asked for until the budget is full; what the
// screen shows keeps its room, and what was held for a screen walked away from makes room.
TEST_F(TextureCacheTest, PreparesWithinTheBudgetInTheOrderOfNeed) {
    frame({0});
    EXPECT_EQ(prepare(1), Ahead::Made);
    EXPECT_EQ(prepare(2), Ahead::Made);
    EXPECT_EQ(prepare(3), Ahead::NoRoom);  // 0 on screen, 1 and 2 held: nothing may go
    EXPECT_EQ(prepare(1), Ahead::Ready);
    EXPECT_FALSE(has(3));
    EXPECT_EQ(cache_->bytes(), 3 * kTexture);

    // The player moves to what 1 showed; one tap from there are 3 and 4.
    frame({1});
    EXPECT_EQ(prepare(3), Ahead::Made);  // 0 and 2 may go now, the one used longest ago first
    EXPECT_FALSE(has(0));
    EXPECT_TRUE(has(2));
    EXPECT_EQ(prepare(4), Ahead::Made);
    EXPECT_FALSE(has(2));
    EXPECT_TRUE(has(1));
    EXPECT_LE(cache_->bytes(), cache_->budget());
}

// A frame that shows more than the budget keeps all it shows; once it no longer does, the cache
// is back within its budget, keeping the textures used last.
TEST_F(TextureCacheTest, WhatTheScreenShowsStaysPastTheBudget) {
    frame({0, 1, 2, 3, 4});
    for (engine::PictureId p : {0, 1, 2, 3, 4}) EXPECT_TRUE(has(p)) << p;
    EXPECT_EQ(prepare(0), Ahead::Ready);
    frame({4});
    EXPECT_LE(cache_->bytes(), cache_->budget());
    EXPECT_EQ(cache_->count(), 3u);
    EXPECT_TRUE(has(4));
    EXPECT_TRUE(has(0));  // held ahead of the frame above: used more lately than 1, 2 and 3
}

// While the window is dragged to new sizes, a frame draws each picture from the size held nearest
// to the one it needs, rasterising nothing, and those stand-ins stay; once the size settles and
// the pictures are drawn at it, the sizes left behind go and the cache is back within its budget.
TEST_F(TextureCacheTest, AResizeDrawsFromTheNearestSizeHeldUntilItSettles) {
    bool opaque = false;
    SDL_Texture* small = cache_->get(0, 20, 20, opaque);
    frame({0, 1});
    ASSERT_EQ(cache_->count(), 3u);
    SDL_Texture* held = cache_->get(0, kSide, kSide, opaque);
    cache_->endFrame();

    struct Case {
        const char* what;
        engine::PictureId picture;
        int w, h;
        SDL_Texture* drawn;
    };
    const Case cases[] = {
        {"a little larger", 0, kSide + 3, kSide + 2, held},
        {"nearer the smaller size", 0, 24, 22, small},
        {"turned the other way", 0, kSide + 20, kSide - 10, held},
        {"a picture held at no size", 4, kSide, kSide, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cache_->nearest(c.picture, c.w, c.h, opaque), c.drawn);
        EXPECT_FALSE(cache_->has(c.picture, c.w, c.h)) << "a stand-in was rasterised";
        EXPECT_EQ(cache_->count(), 3u);
    }
    // Stand-ins drawn are kept like anything the screen shows.
    cache_->setBudget(kTexture);
    ASSERT_TRUE(cache_->nearest(1, kSide + 3, kSide + 2, opaque));
    cache_->endFrame();
    EXPECT_TRUE(has(1));

    // Settled at the new size: drawn sharp there, and the old sizes let go past the budget.
    const int w = kSide + 3, h = kSide + 2;
    cache_->setBudget(3 * std::size_t(w * h * 4));
    for (engine::PictureId p : {0, 1}) EXPECT_TRUE(cache_->get(p, w, h, opaque));
    cache_->endFrame();
    EXPECT_LE(cache_->bytes(), cache_->budget());
    EXPECT_TRUE(cache_->has(0, w, h));
    EXPECT_TRUE(cache_->has(1, w, h));
    EXPECT_LE(cache_->count(), 3u) << "the sizes left behind are still held";
}

// The window's rasterizer holds no parsed document once a picture is rasterised; the one for
// screenshots keeps them, and both draw the same pixels, again and again.
TEST(Rasterizer, LetsGoOfDocumentsOnlyWhenAskedTo) {
    auto h = testing_support::gameHarness();
    h.engine->loadScene("TitleScene");
    render::Rasterizer keeping(h.engine->pictures()), letting(h.engine->pictures(), false);
    for (int round = 0; round < 2; ++round) {
        render::Surface a = keeping.rasterise(0, 40, 60), b = letting.rasterise(0, 40, 60);
        const int bytes = cairo_image_surface_get_stride(a.get()) * 60;
        EXPECT_EQ(0, std::memcmp(cairo_image_surface_get_data(a.get()), cairo_image_surface_get_data(b.get()),
                                 std::size_t(bytes)))
            << "round " << round;
        EXPECT_EQ(keeping.documents(), 1u);
        EXPECT_EQ(letting.documents(), 0u);
    }
    EXPECT_TRUE(letting.warnings().empty());
}

}  // namespace
