// Draw list composition shared by the desktop, web and screenshot renderers. Engine layer.
#include "platform/draw_list.h"

#include <algorithm>

#include "platform/scene.h"

namespace engine {
namespace {

// On a button that cannot be pressed: the object itself or one of its ancestors.
bool onRestingButton(const Object& o) {
    for (const Object* at = &o; at; at = at->parent())
        if (const Button* b = at->button(); b && !b->pressable) return true;
    return false;
}

}  // namespace

void composeDrawList(const Scene& scene, std::vector<DrawItem>& out) {
    out.clear();
    const Vec2 canvas = scene.canvas();
    const Rect screen{-canvas.x / 2, -canvas.y / 2, canvas.x / 2, canvas.y / 2};
    auto toCanvas = [&](const Rect& r) {
        return CanvasRect{r.left + canvas.x / 2, canvas.y / 2 - r.top, r.right - r.left, r.top - r.bottom};
    };
    scene.forEachShown([&](const Object& o, const Rect& clip) {
        const Image* image = o.image();
        if (!image || image->picture == kNoPicture) return;
        float alpha = std::clamp(image->alpha, 0.0f, 1.0f);
        if (onRestingButton(o)) alpha *= kDimmedAlpha;
        if (!(alpha > 0)) return;  // also NaN
        Rect rect = o.worldRect();
        Rect visible = rect.intersect(clip).intersect(screen);
        if (visible.empty()) return;
        out.push_back({image->picture, toCanvas(rect), toCanvas(visible), alpha});
    });
}

}  // namespace engine
