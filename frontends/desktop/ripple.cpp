// The rings where clicks and touches land, drawn with SDL's triangles. Front end (frontends/desktop).
#include "frontends/desktop/ripple.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

namespace desktop {
namespace {
constexpr int kSegments = 40;
constexpr float kBand = 0.12f;  // the ring's width, as a share of its radius

bool alive(double start, double now) { return now >= start && now - start < TouchRipples::kSeconds; }
}  // namespace

bool TouchRipples::wantsDraw(double now) const {
    return shown_ || std::any_of(rings_.begin(), rings_.end(), [&](const Ring& r) { return alive(r.start, now); });
}

void TouchRipples::draw(SDL_Renderer* renderer, double now, const render::Letterbox& box, float canvasRadius) {
    const float radius = canvasRadius * box.scale;
    std::erase_if(rings_, [&](const Ring& r) { return !alive(r.start, now); });
    shown_ = !rings_.empty();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const Ring& ring : rings_) {
        const engine::Vec2 at{box.offsetX + ring.at.x * box.scale, box.offsetY + ring.at.y * box.scale};
        // Widens from a third of its size as it fades, quickly at first (ease-out).
        const float t = float((now - ring.start) / kSeconds);
        const float eased = 1 - (1 - t) * (1 - t);
        const float outer = radius * (0.3f + 0.7f * eased), inner = outer * (1 - kBand) - 1;
        const Uint8 alpha = Uint8(std::lround(230 * (1 - t)));
        const SDL_Color light{255, 236, 190, alpha}, shade{20, 16, 10, Uint8(alpha / 2)};
        // A light band with a dark hair outside it, so that it shows on light walls and dark panels.
        for (auto [from, to, colour] : {std::tuple{outer, outer + 1.5f, shade}, std::tuple{inner, outer, light}}) {
            const int first = int(vertices.size());
            for (int i = 0; i <= kSegments; ++i) {
                const float a = float(i) * 2 * std::numbers::pi_v<float> / kSegments;
                for (float r : {from, to})
                    vertices.push_back({{at.x + r * std::cos(a), at.y + r * std::sin(a)}, colour, {0, 0}});
            }
            for (int i = 0; i < kSegments; ++i) {
                const int k = first + 2 * i;
                indices.insert(indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
            }
        }
    }
    if (vertices.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

}  // namespace desktop
