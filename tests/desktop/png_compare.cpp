// Pixel checks on PNG screenshots, for the virtual-display test. Tests (tests/desktop).
//   png_compare same A.png B.png      A and B show the same picture (small blending differences allowed)
//   png_compare differ A.png B.png    A and B show clearly different pictures
//   png_compare bars A.png [W H]      A has black bars left and right of a letterboxed canvas of that
//                                     shape (default 720 x 1280, the portrait phone's)
//   png_compare size A.png W H        A is W x H pixels
//   png_compare fills A.png           A's picture reaches all four edges: no black bars on any side
// Exits 0 when the check holds, 1 (saying why) when it does not, 2 on bad use.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Image {
    cairo_surface_t* surface = nullptr;
    int w = 0, h = 0, stride = 0;
    const unsigned char* data = nullptr;

    explicit Image(const char* file) {
        surface = cairo_image_surface_create_from_png(file);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "%s: %s\n", file, cairo_status_to_string(cairo_surface_status(surface)));
            std::exit(1);
        }
        w = cairo_image_surface_get_width(surface);
        h = cairo_image_surface_get_height(surface);
        stride = cairo_image_surface_get_stride(surface);
        data = cairo_image_surface_get_data(surface);
    }
    ~Image() { cairo_surface_destroy(surface); }
    std::uint32_t rgb(int x, int y) const {
        return *reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride + x * 4) & 0xFFFFFF;
    }
};

// The share of pixels whose colours differ by more than `tolerance` in some channel.
double differing(const char* a, const char* b, int tolerance = 6) {
    Image x(a), y(b);
    if (x.w != y.w || x.h != y.h) {
        std::printf("%s is %dx%d, %s is %dx%d\n", a, x.w, x.h, b, y.w, y.h);
        std::exit(1);
    }
    long bad = 0;
    for (int row = 0; row < x.h; ++row)
        for (int col = 0; col < x.w; ++col) {
            std::uint32_t p = x.rgb(col, row), q = y.rgb(col, row);
            for (int shift : {0, 8, 16})
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance) {
                    ++bad;
                    break;
                }
        }
    return double(bad) / (double(x.w) * x.h);
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "same" && argc == 4) {
        double share = differing(argv[2], argv[3]);
        if (share > 0.002)
            return std::printf("%s and %s differ in %.2f%% of their pixels\n", argv[2], argv[3], share * 100), 1;
        return 0;
    }
    if (command == "differ" && argc == 4) {
        double share = differing(argv[2], argv[3]);
        if (share < 0.01) return std::printf("%s and %s are (nearly) the same picture\n", argv[2], argv[3]), 1;
        return 0;
    }
    if (command == "bars" && (argc == 3 || argc == 5)) {
        Image image(argv[2]);
        const int cw = argc == 5 ? std::atoi(argv[3]) : 720, ch = argc == 5 ? std::atoi(argv[4]) : 1280;
        int inner = std::min(image.w, ch > 0 ? image.h * cw / ch : image.w), bar = (image.w - inner) / 2;
        if (bar < 2) return std::printf("%s: no bars expected at %dx%d\n", argv[2], image.w, image.h), 1;
        for (int y = 0; y < image.h; ++y)
            for (int x : {0, bar - 2, image.w - bar + 1, image.w - 1})
                if (image.rgb(x, y) != 0) return std::printf("%s: (%d, %d) should be a black bar\n", argv[2], x, y), 1;
        bool empty = true;
        for (int y = 0; y < image.h; ++y) empty = empty && image.rgb(image.w / 2, y) == 0;
        if (empty) return std::printf("%s: the canvas between the bars is empty\n", argv[2]), 1;
        return 0;
    }
    if (command == "size" && argc == 5) {
        Image image(argv[2]);
        if (image.w != std::atoi(argv[3]) || image.h != std::atoi(argv[4]))
            return std::printf("%s is %dx%d, not %sx%s\n", argv[2], image.w, image.h, argv[3], argv[4]), 1;
        return 0;
    }
    if (command == "fills" && argc == 3) {
        // A bar is a row or column of black; the game's own pictures are never black a whole edge long.
        Image image(argv[2]);
        auto black = [&](int x0, int y0, int dx, int dy, int n) {
            for (int i = 0; i < n; ++i)
                if (image.rgb(x0 + i * dx, y0 + i * dy) != 0) return false;
            return true;
        };
        const struct {
            const char* side;
            bool bar;
        } edges[] = {{"left", black(1, 0, 0, 1, image.h)},
                     {"right", black(image.w - 2, 0, 0, 1, image.h)},
                     {"top", black(0, 1, 1, 0, image.w)},
                     {"bottom", black(0, image.h - 2, 1, 0, image.w)}};
        for (const auto& e : edges)
            if (e.bar) return std::printf("%s: a black bar on the %s (%dx%d)\n", argv[2], e.side, image.w, image.h), 1;
        return 0;
    }
    std::fprintf(stderr, "usage: png_compare same|differ A.png B.png | bars A.png [W H] | size A.png W H | fills A.png\n");
    return 2;
}
