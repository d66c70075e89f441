// The renderer shared by the window and by screenshots: fits the reference canvas into a screen,
// rasterises each SVG picture once per size, and composes a frame from the engine's draw list.
// Front end (frontends/render); links librsvg and cairo, never SDL.
//   [x] pictures (SVG, stretched to the object's rectangle)   [x] clip rectangles   [x] alpha
//   [x] letterbox into any size, any pixel density            [x] PNG screenshots, headless
//   [ ] text outside pictures (the game draws none)
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/draw_list.h"
#include "platform/types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _RsvgHandle RsvgHandle;

namespace engine {
class Engine;
class PictureLibrary;
}  // namespace engine

namespace render {

// Where the canvas lands on a screen of `screen` pixels: uniformly scaled to fit, centred, with
// bars on the two sides that are left over.
struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
};

// A whole-pixel rectangle on the screen.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Fits `canvas` into `screen` (both in pixels). A screen with no area gets scale 0.
Letterbox fitCanvas(engine::Vec2 canvas, engine::Vec2 screen);
// A point on the screen (pixels, top-left origin) to canvas pixels, the unit Engine::touch takes.
// Points on the bars map outside the canvas (below 0 or beyond its size), where nothing is hit.
engine::Vec2 screenToCanvas(const Letterbox& box, engine::Vec2 screen);
// A canvas rectangle on the screen, snapped to whole pixels the same way for every renderer, so
// neighbouring pictures meet without gaps.
PixelRect toScreen(const Letterbox& box, const engine::CanvasRect& rect);

// Owned cairo image surface (premultiplied ARGB32, native byte order).
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const;
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Parses each picture's SVG and rasterises it at the sizes asked for. A rasterizer that keeps its
// documents parses each picture once; one that does not (the window's, whose textures outlive the
// documents) lets each go once its raster is made, and parses the picture anew from its SVG text,
// which the library keeps, when it is needed again.
class Rasterizer {
public:
    explicit Rasterizer(const engine::PictureLibrary& pictures, bool keepDocuments = true)
        : pictures_(pictures), keepDocuments_(keepDocuments) {}
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // A new surface of w x h pixels holding the picture stretched over it; transparent for a
    // picture that fails to parse (reported once through `warnings()`). Not cached: callers cache.
    Surface rasterise(engine::PictureId picture, int w, int h);
    // Pictures that could not be drawn, with librsvg's reason, since the last call.
    std::vector<std::string> warnings();
    // Parsed documents held now (all those parsed, for a rasterizer that keeps them; else none).
    std::size_t documents() const;

private:
    RsvgHandle* handle(engine::PictureId picture);

    const engine::PictureLibrary& pictures_;
    bool keepDocuments_;
    // Null for a picture that failed to parse (kept, so that it is reported once).
    std::map<engine::PictureId, RsvgHandle*> handles_;
    std::vector<std::string> warnings_;
};

// Rasterised pictures by (picture, width, height), for renderers that draw with cairo.
class SurfaceCache {
public:
    explicit SurfaceCache(const engine::PictureLibrary& pictures) : rasterizer_(pictures) {}
    // The picture at this size, rasterised on first use.
    cairo_surface_t* get(engine::PictureId picture, int w, int h);
    Rasterizer& rasterizer() { return rasterizer_; }
    std::size_t size() const { return surfaces_.size(); }

private:
    Rasterizer rasterizer_;
    std::map<std::tuple<engine::PictureId, int, int>, Surface> surfaces_;
};

// Paints `items` onto `cr` (whose target is the whole screen) through `box`: bars black, the
// canvas background black, then each picture inside its clip with its alpha.
void drawFrame(cairo_t* cr, const std::vector<engine::DrawItem>& items, const Letterbox& box, SurfaceCache& cache);

// Renders the engine's current scene to a PNG of `width` x `height` pixels (the canvas's own size,
// one pixel a unit, when either is 0). Returns an error text, empty on success.
std::string writeScreenshot(engine::Engine& engine, const std::string& file, int width = 0, int height = 0);

// Writes 32-bit pixels (0xAARRGGBB words, straight alpha ignored: written opaque) to a PNG.
std::string writePng(const std::string& file, const std::uint32_t* pixels, int width, int height, int pitchBytes);

// `escape screenshot [--scene NAME] [--store FILE] [--size WxH] OUT.png`; returns the exit status.
int screenshotMain(int argc, char** argv, const std::string& content);

}  // namespace render
