// Letterbox, picture rasterising with librsvg and frame composition with cairo; the headless
// `escape screenshot` command. Front end (frontends/render).
#include "frontends/render/renderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "game/register.h"
#include "platform/engine.h"
#include "platform/file_store.h"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, which draws the pictures' text, keeps parts of its configuration unreachable until
// the process ends. Not ours to free: told to the leak checker of sanitizer builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace render {

// The smaller of the two ratios wins, so the whole canvas fits and only one axis is left with
// bars. A 720 x 1280 canvas on a 1024 x 768 screen has ratios 1.42 and 0.6: at scale 0.6 it is 432
// pixels wide, with offsetX (1024 - 432) / 2 = 296 and offsetY 0.
Letterbox fitCanvas(engine::Vec2 canvas, engine::Vec2 screen) {
    // Written as a negated test so that NaN is turned away along with zero and negative sizes. A
    // canvas with no area gets scale 0 as well, which also keeps the divisions below from dividing
    // by zero.
    if (!(canvas.x > 0 && canvas.y > 0 && screen.x > 0 && screen.y > 0)) return {0, 0, 0};
    float scale = std::min(screen.x / canvas.x, screen.y / canvas.y);
    return {scale, (screen.x - canvas.x * scale) / 2, (screen.y - canvas.y * scale) / 2};
}

engine::Vec2 screenToCanvas(const Letterbox& box, engine::Vec2 screen) {
    // A screen with no area shows no canvas: every point lies off it.
    if (!(box.scale > 0)) return {-1, -1};
    // The inverse of the mapping in toScreen, without the rounding. With scale 0.6 and offsetX
    // 296, screen point (512, 384) gives (216 / 0.6, 384 / 0.6) = (360, 640), the middle of a 720
    // x 1280 canvas.
    return {(screen.x - box.offsetX) / box.scale, (screen.y - box.offsetY) / box.scale};
}

// At scale 0.5 with no offset, two neighbours 3 units wide have edges at 0, 1.5 and 3, which round
// to 0, 2 and 3: widths 2 and 1, meeting at 2. Rounding the sizes instead would make both 2 wide
// and run one pixel past the end. The price is that equal canvas sizes may differ by a pixel on
// screen.
PixelRect toScreen(const Letterbox& box, const engine::CanvasRect& rect) {
    // Snap each edge, not the size: two pictures sharing an edge on the canvas share it on screen.
    auto edge = [](float offset, float value, float scale) { return int(std::lround(offset + value * scale)); };
    int x0 = edge(box.offsetX, rect.x, box.scale), x1 = edge(box.offsetX, rect.x + rect.w, box.scale);
    int y0 = edge(box.offsetY, rect.y, box.scale), y1 = edge(box.offsetY, rect.y + rect.h, box.scale);
    // A negative size becomes 0, which drawFrame takes as nothing to draw.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SurfaceDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }

Rasterizer::~Rasterizer() {
    for (auto& [id, handle] : handles_)
        if (handle) g_object_unref(handle);
}

// Returns a borrowed pointer: handles_ holds the only reference, so callers must not unref it on
// their own. Null means either that the library has no such picture, which adds no warning, or
// that parsing failed.
RsvgHandle* Rasterizer::handle(engine::PictureId picture) {
    auto found = handles_.find(picture);
    if (found != handles_.end()) return found->second;
    RsvgHandle* handle = nullptr;
    const engine::Picture* source = pictures_.get(picture);
    if (source) {
        GError* error = nullptr;
        handle =
            rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(source->svg.data()), source->svg.size(), &error);
        if (!handle) {
            warnings_.push_back("picture " + source->name + ": " + (error ? error->message : "not an SVG picture"));
            if (error) g_error_free(error);
        }
    }
    handles_.emplace(picture, handle);
    return handle;
}

// The surface is made at least 1 x 1 and starts out transparent, so the early return below still
// hands the caller a usable surface.
Surface Rasterizer::rasterise(engine::PictureId picture, int w, int h) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1)));
    RsvgHandle* svg = handle(picture);
    if (!svg || w <= 0 || h <= 0) return surface;
    cairo_t* cr = cairo_create(surface.get());
    // Pictures fill their object's rectangle, as the scene lays them out: stretched, not fitted.
    double iw = 0, ih = 0;
    RsvgRectangle viewport{0, 0, double(w), double(h)};
    // librsvg keeps a document's proportions when it fits it into a viewport, so the stretch is
    // done by cairo and the viewport is given in the document's own size. A 100 x 50 picture asked
    // for at 200 x 200 is scaled by 2 across and 4 down. A document without an intrinsic size is
    // rendered into the full w x h viewport unscaled.
    if (rsvg_handle_get_intrinsic_size_in_pixels(svg, &iw, &ih) && iw > 0 && ih > 0) {
        cairo_scale(cr, w / iw, h / ih);
        viewport = {0, 0, iw, ih};
    }
    GError* error = nullptr;
    // Unlike a parse failure, a failed rendering is not remembered: every attempt adds its own
    // warning, and the surface is returned with whatever was drawn.
    if (!rsvg_handle_render_document(svg, cr, &viewport, &error)) {
        const engine::Picture* source = pictures_.get(picture);
        warnings_.push_back("picture " + (source ? source->name : std::to_string(picture)) + ": " +
                            (error ? error->message : "could not be drawn"));
        if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    // The map entry must go together with the reference, or handle() would later return a freed
    // document and the destructor would unref it again. Null entries never get here, so failed
    // pictures stay on record.
    if (!keepDocuments_) {
        g_object_unref(svg);
        handles_.erase(picture);
    }
    return surface;
}

// Moves the list out and leaves an empty one, so each warning is handed over once.
std::vector<std::string> Rasterizer::warnings() { return std::exchange(warnings_, {}); }

std::size_t Rasterizer::documents() const {
    return std::size_t(std::count_if(handles_.begin(), handles_.end(), [](const auto& h) { return h.second; }));
}

// The cache keeps ownership and drops no entry, so the pointer stays valid as long as the cache
// does. A picture that failed is cached too, as its transparent surface.
cairo_surface_t* SurfaceCache::get(engine::PictureId picture, int w, int h) {
    auto& slot = surfaces_[{picture, w, h}];
    if (!slot) slot = rasterizer_.rasterise(picture, w, h);
    return slot.get();
}

// Items are painted in list order, later ones over earlier ones.
void drawFrame(cairo_t* cr, const std::vector<engine::DrawItem>& items, const Letterbox& box, SurfaceCache& cache) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (const engine::DrawItem& item : items) {
        PixelRect rect = toScreen(box, item.rect), clip = toScreen(box, item.clip);
        // Skipped before the cache is asked, so empty rectangles are neither rasterised nor
        // stored.
        if (rect.w <= 0 || rect.h <= 0 || clip.w <= 0 || clip.h <= 0) continue;
        cairo_surface_t* picture = cache.get(item.picture, rect.w, rect.h);
        // cairo can only narrow a clip, so each item's clip is undone by the restore; otherwise it
        // would also confine the items after it.
        cairo_save(cr);
        cairo_rectangle(cr, clip.x, clip.y, clip.w, clip.h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, picture, rect.x, rect.y);
        cairo_paint_with_alpha(cr, item.alpha);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

std::string writeScreenshot(engine::Engine& engine, const std::string& file, int width, int height) {
    const engine::Scene* scene = engine.scene();
    if (!scene) return "no scene is loaded";
    // A single 0 replaces both sizes: width 500 with height 0 gives the canvas's own size, not a
    // picture 500 wide.
    if (width == 0 || height == 0)
        width = int(std::lround(scene->canvas().x)), height = int(std::lround(scene->canvas().y));
    if (width <= 0 || height <= 0) return "the picture needs a size";
    std::vector<engine::DrawItem> items;
    engine.drawList(items);
    SurfaceCache cache(engine.pictures());
    Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_t* cr = cairo_create(target.get());
    drawFrame(cr, items, fitCanvas(scene->canvas(), {float(width), float(height)}), cache);
    cairo_destroy(cr);
    // Pictures that could not be drawn are only logged; the screenshot is still written and counts
    // as a success.
    for (const auto& warning : cache.rasterizer().warnings()) engine.log().line(warning);
    cairo_status_t status = cairo_surface_write_to_png(target.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) return "could not write " + file + ": " + cairo_status_to_string(status);
    return {};
}

// Rows are copied one at a time because cairo's stride and the caller's pitch may differ. `pixels`
// must hold `height` rows of at least width * 4 bytes, each starting pitchBytes after the last.
std::string writePng(const std::string& file, const std::uint32_t* pixels, int width, int height, int pitchBytes) {
    Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_surface_flush(target.get());
    unsigned char* data = cairo_image_surface_get_data(target.get());
    int stride = cairo_image_surface_get_stride(target.get());
    for (int y = 0; y < height; ++y)
        std::memcpy(data + std::ptrdiff_t(y) * stride,
                    reinterpret_cast<const unsigned char*>(pixels) + std::ptrdiff_t(y) * pitchBytes,
                    std::size_t(width) * 4);
    // cairo must be told that its pixels were changed directly, just as the flush above had to
    // come before touching them.
    cairo_surface_mark_dirty(target.get());
    cairo_status_t status = cairo_surface_write_to_png(target.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) return "could not write " + file + ": " + cairo_status_to_string(status);
    return {};
}

namespace {

class StderrLog final : public engine::LogSink {
public:
    void line(const std::string& text) override { std::cerr << "escape: " << text << '\n'; }
};

}  // namespace

// Returns 2 for a faulty command line, 1 when loading, drawing or writing fails, and 0 on success.
// `argv` starts at the first argument after the command's name, hence the loop from 0.
int screenshotMain(int argc, char** argv, const std::string& content) {
    std::string scene = "TitleScene", storeFile, out;
    int width = 720, height = 1280;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        // Advances `i` past the value it returns, so the loop does not take that value for the
        // output file.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--scene" || arg == "--store" || arg == "--size") {
            if (!(v = value())) {
                std::cerr << "escape screenshot: " << arg << " needs a value\n";
                return 2;
            }
            if (arg == "--scene")
                scene = v;
            else if (arg == "--store")
                storeFile = v;
            else if (std::sscanf(v, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 || width > 8192 ||
                     height > 8192) {
                std::cerr << "escape screenshot: --size takes WIDTHxHEIGHT, for example 720x1280\n";
                return 2;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "escape screenshot: unknown option " << arg << '\n';
            return 2;
        } else if (out.empty()) {
            out = arg;
        } else {
            std::cerr << "escape screenshot: one output file only\n";
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << "usage: escape screenshot [--scene NAME] [--store FILE] [--size WxH] OUT.png\n";
        return 2;
    }
    try {
        engine::Services services;
        services.log = std::make_unique<StderrLog>();
        if (!storeFile.empty()) {
            // Read the saved game without ever writing to it: a screenshot changes nothing on disk.
            std::ifstream in(storeFile, std::ios::binary);
            if (!in) throw std::runtime_error("cannot read " + storeFile);
            std::ostringstream text;
            text << in.rdbuf();
            engine::StoreValues values;
            if (!engine::FileStore::decode(text.str(), values)) throw std::runtime_error(storeFile + " is damaged");
            // The engine gets a copy in memory, so whatever the scene stores while it runs is
            // dropped with the engine.
            auto store = std::make_unique<engine::MemoryStore>();
            for (const auto& [key, value] : values) store->set(key, value);
            services.store = std::move(store);
        }
        engine::Engine engine(game::gameRegistry(), std::make_unique<engine::FolderContent>(content),
                              std::move(services));
        engine.setScreen({float(width), float(height)});  // the layout of a screen of that shape
        engine.loadScene(scene);
        engine.tick(1.0 / 60);  // one frame, so the scene shows what its first update sets up
        // The error text is thrown so that it leaves through the same catch, message and exit
        // status as a failed load.
        if (std::string failed = writeScreenshot(engine, out, width, height); !failed.empty())
            throw std::runtime_error(failed);
    } catch (const std::exception& e) {
        std::cerr << "escape screenshot: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace render
