// What a frame shows, as a flat list every renderer draws the same way: the shown images in
// drawing order, each with its place on the canvas, its alpha and the clip its window leaves it.
// Engine layer (platform/).
#pragma once

#include <vector>

#include "platform/reflect.h"
#include "platform/types.h"

namespace engine {

class Scene;

// A rectangle on the canvas in pixels: x, y of the top-left corner (y grows downward).
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

struct DrawItem {
    PictureId picture = kNoPicture;
    CanvasRect rect;   // where the whole picture goes
    CanvasRect clip;   // only this part of it shows (the canvas when nothing clips it)
    float alpha = 1;   // already clamped to 0..1
    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

// A button that cannot be pressed now (CONTINUE without a saved game) is drawn dimmed, and so is
// everything on it: its alpha is multiplied by this. One rule, so that the window, screenshots and
// the web page all show the same resting button.
constexpr float kDimmedAlpha = 0.4f;

// The shown images of `scene` with a picture and some opacity, in drawing order; images clipped
// away entirely, or fully transparent, are left out. Fills `out` (reusing its storage).
void composeDrawList(const Scene& scene, std::vector<DrawItem>& out);

}  // namespace engine
