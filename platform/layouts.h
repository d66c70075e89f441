// Layouts: for each shape of screen, the canvas and the place and scale of the scene's groups.
// Scene files carry them as data; the scene applies the one that fits the screen. Engine layer
// (platform/).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace engine {

// Where one group stands: its origin (the centre of the canvas its contents were laid out on)
// at `at` of the canvas (fractions of its width and height from the top-left corner), moved by
// `offset` (canvas units, y up), drawn at `scale`. A group inside an object that the game moves
// (`nested`) stands, while its parent stands at `parentAt`, where the place puts that point: what
// it holds then shows as the place's group would show it, though its parent is in another group.
struct LayoutPlace {
    std::string object;
    Vec2 at{0.5f, 0.5f};
    Vec2 offset;
    float scale = 1;
    bool nested = false;
    Vec2 parentAt;
};

// One layout: the screens it serves (width over height, from `minAspect` to `maxAspect`), the
// least canvas it keeps (the canvas takes the screen's shape, growing one way from this), and
// its places, applied in order.
struct Layout {
    std::string name;
    float minAspect = 0, maxAspect = 0;
    Vec2 canvas{720, 1280};
    std::vector<LayoutPlace> places;
};

// The layout for a screen of this shape: the first whose range holds its aspect, else the one
// whose range comes nearest; null when there are none.
const Layout* chooseLayout(const std::vector<Layout>& layouts, Vec2 screen);

// The canvas of `layout` on that screen: its least canvas grown to the screen's aspect (held to
// the layout's range), so that it fills the screen with no bars whenever the range allows.
Vec2 layoutCanvas(const Layout& layout, Vec2 screen);

}  // namespace engine
