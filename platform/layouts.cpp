// Choosing a layout and its canvas for a screen. Engine layer (platform/).
#include "platform/layouts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
float aspectOf(Vec2 screen) {
    if (!(screen.x > 0 && screen.y > 0)) return 0;
    return screen.x / screen.y;
}
}  // namespace

const Layout* chooseLayout(const std::vector<Layout>& layouts, Vec2 screen) {
    const float aspect = aspectOf(screen);
    const Layout* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Layout& l : layouts) {
        if (aspect >= l.minAspect && aspect <= l.maxAspect) return &l;
        // Compared as ratios, so that a screen twice too tall and one twice too wide weigh the same.
        float miss = aspect < l.minAspect ? l.minAspect / std::max(aspect, 1e-6f) : aspect / l.maxAspect;
        if (miss < best) best = miss, nearest = &l;
    }
    return nearest;
}

Vec2 layoutCanvas(const Layout& layout, Vec2 screen) {
    const float base = layout.canvas.x / layout.canvas.y;
    float aspect = aspectOf(screen);
    if (!(aspect > 0)) aspect = base;
    aspect = std::clamp(aspect, layout.minAspect, layout.maxAspect);
    // Whole canvas units, so that a canvas prints and compares without float noise.
    if (aspect >= base) return {std::round(layout.canvas.y * aspect), layout.canvas.y};
    return {layout.canvas.x, std::round(layout.canvas.x / aspect)};
}

}  // namespace engine
