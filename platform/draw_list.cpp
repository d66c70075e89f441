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
    // Down the scene's layout, reading an object's node only for the images that reach the screen.
    const SceneLayout& layout = scene.layout();
    const std::uint8_t* flags = layout.flags();
    const SceneLayout::Box* boxes = layout.boxes();
    const Rect* clips = layout.clips();
    const CanvasRect whole{0, 0, canvas.x, canvas.y};
    for (std::size_t i = 0, n = layout.size(); i < n; ++i) {
        if (!(flags[i] & (SceneLayout::kImage | SceneLayout::kBackdrop))) continue;
        const Rect& world = boxes[i].world;
        const Rect visible = world.intersect(clips[boxes[i].clip]).intersect(screen);
        if (visible.empty()) continue;
        // A backdrop shows while its object is on the canvas (not while it waits parked beside it).
        if (flags[i] & SceneLayout::kBackdrop) out.push_back({layout.node(i).backdrop, whole, whole, 1.0f});
        if (!(flags[i] & SceneLayout::kImage)) continue;
        const Image& image = layout.node(i).image;
        if (image.picture == kNoPicture) continue;
        float alpha = std::clamp(image.alpha, 0.0f, 1.0f);
        if ((flags[i] & SceneLayout::kOnButton) && layout.onRestingButton(i)) alpha *= kDimmedAlpha;
        if (!(alpha > 0)) continue;  // also NaN
        out.push_back({image.picture, toCanvas(world), toCanvas(visible), alpha});
    }
}

}  // namespace engine
