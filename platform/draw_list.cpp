// Draw list composition shared by the desktop, web and screenshot renderers. Engine layer.
#include "platform/draw_list.h"

#include <algorithm>

#include "platform/scene.h"

namespace engine {

void composeDrawList(const Scene& scene, std::vector<DrawItem>& out) {
    out.clear();
    const Vec2 canvas = scene.canvas();
    const Rect screen{-canvas.x / 2, -canvas.y / 2, canvas.x / 2, canvas.y / 2};
    auto toCanvas = [&](const Rect& r) {
        return CanvasRect{r.left + canvas.x / 2, canvas.y / 2 - r.top, r.right - r.left, r.top - r.bottom};
    };
    // Node by node, so that a frame reads the scene's packed nodes and never the objects themselves.
    scene.forEachPlacedNode([&](const ObjectNode& n, const Scene::Placement& at) {
        if (!n.hasImage || n.image.picture == kNoPicture) return;
        const Image* image = &n.image;
        float alpha = std::clamp(image->alpha, 0.0f, 1.0f);
        if (at.onRestingButton) alpha *= kDimmedAlpha;
        if (!(alpha > 0)) return;  // also NaN
        const Rect world = at.world();
        Rect visible = world.intersect(at.clip).intersect(screen);
        if (visible.empty()) return;
        out.push_back({image->picture, toCanvas(world), toCanvas(visible), alpha});
    });
}

}  // namespace engine
