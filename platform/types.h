// Small value types shared by the whole engine: positions, sizes and rectangles.
// Engine layer (platform/); no game names here.
#pragma once

namespace engine {

// A local position as the scene graph keeps it: x to the right, y upward, z kept but not drawn.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

// An axis-aligned rectangle in world units (centre-origin, y up): left/bottom inclusive.
struct Rect {
    float left = 0, bottom = 0, right = 0, top = 0;

    bool contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    Rect intersect(const Rect& o) const {
        Rect r{left > o.left ? left : o.left, bottom > o.bottom ? bottom : o.bottom,
               right < o.right ? right : o.right, top < o.top ? top : o.top};
        if (r.right < r.left) r.right = r.left;
        if (r.top < r.bottom) r.top = r.bottom;
        return r;
    }
    bool empty() const { return right <= left || top <= bottom; }
};

}  // namespace engine
