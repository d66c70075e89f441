// Draw list composition shared by the desktop, web and screenshot renderers. Engine layer.
#include "platform/draw_list.h"

#include <algorithm>

#include "platform/scene.h"

namespace engine {

void composeDrawList(const Scene& scene, std::vector<DrawItem>& out) {
    out.clear();
    const Vec2 canvas = scene.canvas();
    auto toCanvas = [&](const Rect& r) {
        return CanvasRect{r.left + canvas.x / 2, canvas.y / 2 - r.top, r.right - r.left, r.top - r.bottom};
    };
    // The layout's images on the screen, reading of each object only its image (and whether a
    // button above it rests).
    const SceneLayout& layout = scene.layout();
    const std::vector<SceneLayout::OnScreen>& shown = layout.onScreen();
    const CanvasRect whole{0, 0, canvas.x, canvas.y};
    for (std::size_t k = 0, n = shown.size(); k < n; ++k) {
        const SceneLayout::OnScreen& at = shown[k];
        // A backdrop shows while its object is on the canvas (not while it waits parked beside it).
        if (at.flags & SceneLayout::kBackdrop) out.push_back({layout.node(at.slot).backdrop, whole, whole, 1.0f});
        if (!(at.flags & SceneLayout::kImage)) continue;
        const Image& image = *at.image;
        if (image.picture == kNoPicture) continue;
        float alpha = std::clamp(image.alpha, 0.0f, 1.0f);
        if ((at.flags & SceneLayout::kOnButton) && layout.onRestingButton(at.slot)) alpha *= kDimmedAlpha;
        if (!(alpha > 0)) continue;  // also NaN
        out.push_back({image.picture, toCanvas(at.world), toCanvas(at.visible), alpha});
    }
}

}  // namespace engine
