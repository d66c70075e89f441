// Every word the drawing kit writes into a picture can be read: drawn through the shared renderer,
// each line of text stands at 4.5:1 contrast or more against what lies behind it in its picture,
// and nothing drawn after it covers it. Tests (tests/desktop).
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "frontends/render/renderer.h"
#include "platform/scene.h"

namespace {

namespace fs = std::filesystem;

struct Rgba {
    double r, g, b, a;  // 0..1, straight alpha
};

// The pixel at x, y of a premultiplied ARGB32 surface.
Rgba pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::uint32_t v = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * cairo_image_surface_get_stride(s))[x];
    double a = (v >> 24) / 255.0;
    if (a == 0) return {0, 0, 0, 0};
    return {((v >> 16) & 255) / 255.0 / a, ((v >> 8) & 255) / 255.0 / a, (v & 255) / 255.0 / a, a};
}

double luminance(const Rgba& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The contrast ratio of two colours as the web's accessibility guidelines define it (1 to 21).
double contrast(const Rgba& a, const Rgba& b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgba hexColour(const std::string& hex) {
    std::string h = hex.substr(1);
    if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
    unsigned v = std::stoul(h, nullptr, 16);
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += p + "\n";
    return out;
}

// Everything unreadable among the words of one picture, one line each. The kit writes a line of
// text as one element, `<g data-size=... fill=...>` with its glyphs, on a line of its own; words in
// a little picture laid into this one (a sketch) are that picture's, checked where it is drawn.
std::vector<std::string> unreadableWords(const std::string& name, const std::string& svg) {
    static const std::regex fillOf(R"re( fill="(#[0-9a-fA-F]{3,6})")re"), sizeOf(R"re(data-size="([0-9.]+)")re"),
        dims(R"re(<svg [^>]*width="([0-9.]+)" height="([0-9.]+)")re");
    std::vector<std::string> problems;
    std::smatch m;
    if (!std::regex_search(svg, m, dims)) return {name + ": no picture size"};
    const int w = int(std::ceil(std::stod(m[1]))), h = int(std::ceil(std::stod(m[2])));
    const std::vector<std::string> all = lines(svg);
    engine::PictureLibrary library;
    render::Rasterizer rasterizer(library);
    int variant = 0;
    auto draw = [&](const std::string& text) {
        engine::PictureId id = library.add({name + "#" + std::to_string(variant++), text});
        return rasterizer.rasterise(id, w, h);
    };
    render::Surface full;
    std::vector<std::string> open;  // the groups open round the current line
    int nested = 0;                 // little pictures laid in
    for (std::size_t k = 1; k + 1 < all.size(); ++k) {
        const std::string& line = all[k];
        if (line.rfind("<svg ", 0) == 0) ++nested;
        if (line == "</svg>") --nested;
        if (nested == 0 && line.rfind("<g ", 0) == 0 && line.find("data-size=") == std::string::npos &&
            line.find("</g>") == std::string::npos)
            open.push_back(line);
        if (nested == 0 && line == "</g>" && !open.empty()) open.pop_back();
        if (nested != 0 || line.rfind("<g data-size=", 0) != 0) continue;
        if (!full) full = draw(svg);
        std::smatch fm, sm;
        std::regex_search(line, sm, sizeOf);
        const std::string where = name + ": text " + sm[1].str() + " units tall (line " + std::to_string(k + 1) + ")";
        if (!std::regex_search(line, fm, fillOf)) {
            problems.push_back(where + ": its colour is not a plain fill");
            continue;
        }
        const Rgba ink = hexColour(fm[1]);
        // An outlined text's outline is its own: the letters' fill is what the check reads.
        static const std::regex strokeOf(R"re( stroke="(#[0-9a-fA-F]{3,6})" stroke-width="[0-9.]+")re");
        std::smatch om;
        const bool outlined = std::regex_search(line, om, strokeOf);
        const Rgba outline = outlined ? hexColour(om[1]) : ink;
        const std::string filled = outlined ? std::regex_replace(line, strokeOf, "") : line;
        // The text alone, in the groups round it; the picture without it.
        std::vector<std::string> alone(all.begin(), all.begin() + (all[1].rfind("<defs>", 0) == 0 ? 2 : 1));
        alone.insert(alone.end(), open.begin(), open.end());
        alone.push_back(filled);
        alone.insert(alone.end(), open.size(), "</g>");
        alone.push_back("</svg>");
        std::vector<std::string> without = all;
        without.erase(without.begin() + std::ptrdiff_t(k));
        render::Surface mask = draw(join(alone)), behind = draw(join(without));
        cairo_surface_flush(mask.get());
        cairo_surface_flush(behind.get());
        cairo_surface_flush(full.get());
        int body = 0, covered = 0, faint = 0, unknown = 0;
        double worst = 21;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double cover = pixel(mask.get(), x, y).a;
                if (cover < 0.75) continue;  // the letters' own pixels, not their soft edges
                ++body;
                Rgba back = pixel(behind.get(), x, y), shown = pixel(full.get(), x, y);
                if (back.a < 0.99) {  // over a transparent part: what lies behind is another picture's
                    ++unknown;
                    continue;
                }
                // What the letter should make of this pixel, and what the picture shows there.
                Rgba want{cover * ink.r + (1 - cover) * back.r, cover * ink.g + (1 - cover) * back.g,
                          cover * ink.b + (1 - cover) * back.b, 1};
                auto far = [&](const Rgba& c) {
                    return std::abs(c.r - shown.r) + std::abs(c.g - shown.g) + std::abs(c.b - shown.b) > 0.2;
                };
                // Under the letter's own outline, or where the outline's soft edge meets its fill.
                auto onOutline = [&] {
                    double dr = outline.r - ink.r, dg = outline.g - ink.g, db = outline.b - ink.b;
                    double t = std::clamp(((shown.r - ink.r) * dr + (shown.g - ink.g) * dg + (shown.b - ink.b) * db) /
                                              std::max(1e-9, dr * dr + dg * dg + db * db),
                                          0.0, 1.0);
                    return !far({ink.r + t * dr, ink.g + t * dg, ink.b + t * db, 1});
                };
                if (outlined && onOutline()) continue;
                if (far(want)) {
                    ++covered;
                    continue;
                }
                double c = contrast(ink, back);
                if (c < 4.5) ++faint;
                worst = std::min(worst, c);
            }
        if (body == 0) continue;  // clipped away entirely
        char figures[160];
        std::snprintf(figures, sizeof figures, " (%d%% of it at under 4.5:1, the lowest %.2f:1; %d%% covered)",
                      100 * faint / body, worst, 100 * covered / body);
        // A few pixels where a letter crosses a fine line behind it are allowed; a word is not.
        if (faint * 20 > body) problems.push_back(where + ": too faint against what lies behind it" + figures);
        if (covered * 20 > body) problems.push_back(where + ": partly covered by what is drawn over it" + figures);
        if (unknown * 2 > body && unknown < body)
            problems.push_back(where + ": half over a transparent part of its picture, half not");
    }
    return problems;
}

std::vector<std::string> unreadableWordsIn(const fs::path& pictures) {
    std::vector<std::string> problems;
    for (const auto& entry : fs::recursive_directory_iterator(pictures)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("data-size=") == std::string::npos) continue;
        for (const std::string& p : unreadableWords(fs::relative(entry.path(), pictures).string(), text.str()))
            problems.push_back(p);
    }
    return problems;
}

TEST(PictureWords, EveryWordInAPictureStandsOutFromWhatLiesBehindIt) {
    for (const std::string& p : unreadableWordsIn(fs::path(ESCAPE_CONTENT_DIR) / "pictures")) ADD_FAILURE() << p;
}

TEST(PictureWords, FaintOrCoveredWordsAreFound) {
    // One upright bar of a letter, 60 units tall, on a 200 x 100 picture.
    const std::string glyph = R"(<path id="s49" d="M0 0H100V256H0Z"/>)";
    auto picture = [&](const std::string& ground, const std::string& ink, const std::string& after = "") {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">\n"
               "<defs>" + glyph + "</defs>\n" + ground + "\n<g data-size=\"60\" transform=\"translate(88 80) "
               "scale(0.234 -0.234)\" fill=\"" + ink + "\"><use href=\"#s49\" x=\"0\"/></g>\n" + after +
               (after.empty() ? "" : "\n") + "</svg>\n";
    };
    const std::string cream = "#f3e6c4";
    struct Case {
        const char* what;
        std::string svg;
        const char* expected;  // nullptr: readable
    };
    const Case cases[] = {
        {"dark ink on paper", picture(R"(<rect width="200" height="100" fill="#f3ead4"/>)", "#2a241c"), nullptr},
        {"cream on ochre", picture(R"(<rect width="200" height="100" fill="#c9a040"/>)", cream), "too faint"},
        {"grey on pale paper, 3.7:1", picture(R"(<rect width="200" height="100" fill="#e6dcc2"/>)", "#7a7060"),
         "too faint"},
        {"cream on half dark wood, half ochre",
         picture(R"(<rect width="200" height="100" fill="#3a2c20"/><rect y="50" width="200" height="50" fill="#c9a040"/>)",
                 cream),
         "too faint"},
        {"readable ink half under a hole drawn over it",
         picture(R"(<rect width="200" height="100" fill="#f3ead4"/>)", "#2a241c",
                 R"(<circle cx="100" cy="40" r="14" fill="#c9a040"/>)"),
         "covered"},
        {"white on a picture's transparent part (the picture behind it decides)", picture("", "#ffffff"), nullptr},
        {"cream outlined in black on a dark sky",
         std::regex_replace(picture(R"(<rect width="200" height="100" fill="#0e1726"/>)", cream),
                            std::regex(R"re(fill="#f3e6c4">)re"),
                            R"re(fill="#f3e6c4" stroke="#0b111c" stroke-width="12">)re"),
         nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = unreadableWords("planted.svg", c.svg);
        if (!c.expected) {
            EXPECT_EQ(problems, std::vector<std::string>{}) << c.what;
            continue;
        }
        bool found = std::any_of(problems.begin(), problems.end(),
                                 [&](const std::string& p) { return p.find(c.expected) != std::string::npos; });
        EXPECT_TRUE(found) << c.what << ": expected a problem naming \"" << c.expected << "\""
                           << (problems.empty() ? ", found none" : ", got: " + problems.front());
    }
}

}  // namespace
