// The screen in words, read from the scene graph's labels and descriptions. Engine layer (platform/).
#include "platform/screen_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "platform/engine.h"

namespace engine {
namespace {

// Controls whose middles lie this close to a row's first read as one row, left to right.
constexpr float kRowBand = 40;
// Points tried across a control, per side, when its centre is covered.
constexpr int kPressGrid = 5;

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// the negative values a plain char can hold.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The nearest object, itself or an ancestor, that describes what it shows: the view or panel it is part of.
const Object* describedRoot(const Object* o) {
    // The walk starts at the object itself, so a described object is its own root. Null means
    // nothing up to the top has a description.
    for (; o; o = o->parent())
        if (!o->description().empty()) return o;
    return nullptr;
}

// What the object's picture shows, in the words true now.
const std::string& pictureWords(const Engine& engine, const Scene& scene, const Object& o) {
    static const std::string none;
    const Image* image = o.image();
    if (!image) return none;
    const Picture* picture = engine.pictures().get(image->picture);
    return picture ? picture->words.now(scene) : none;
}

// Borrows its object from the scene, so it is used only within one readScreen call.
struct Seen {
    const Object* object;
    Rect visible;  // world units, inside every clipping ancestor
    int depth;
};

// World y grows upwards and canvas y downwards, so the world's left and top give the canvas
// corner. Sizes carry over unscaled: left 10, right 30, top 50, bottom 20 gives a width of 20 and
// a height of 30.
CanvasRect toCanvas(const Scene& scene, const Rect& r) {
    Vec2 topLeft = scene.worldToCanvas({r.left, r.top});
    return {topLeft.x, topLeft.y, r.right - r.left, r.top - r.bottom};
}

}  // namespace

const SpokenControl* ScreenWords::find(std::string_view label) const {
    std::string wanted = lower(label);
    for (const SpokenControl& c : controls)
        if (lower(c.label) == wanted) return &c;
    for (const SpokenControl& c : controls)
        if (lower(c.first) == wanted) return &c;
    for (const SpokenControl& c : controls)
        if (lower(c.words).starts_with(wanted)) return &c;
    return nullptr;
}

// An empty name is what FocusCursor holds when nothing is focused, so it must find no control.
const SpokenControl* ScreenWords::control(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const SpokenControl& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

const SpokenControl* ScreenWords::back() const {
    const SpokenControl* best = nullptr;
    for (const SpokenControl& c : controls)
        if (c.back && (!best || c.depth > best->depth)) best = &c;
    return best;
}

std::string ScreenWords::text() const {
    std::string out = "shows: " + (description.empty() ? std::string("-") : description) + "\n";
    for (const std::string& s : seen) out += "seen: " + s + "\n";
    for (const SpokenControl& c : controls) out += "press: " + c.words + "\n";
    return out;
}

ScreenWords readScreen(const Engine& engine) {
    ScreenWords out;
    // A full-screen advert takes every touch: it is all there is to read.
    if (auto close = engine.ads().control("AdvertClose")) {
        out.description = "An advert fills the screen.";
        out.controls.push_back({"AdvertClose", "close the advert", "close the advert",
                                {close->x + close->w / 2, close->y + close->h / 2}, *close, true, 1 << 30, "close the advert"});
        return out;
    }
    const Scene* scene = engine.scene();
    if (!scene) return out;
    // The words true now: a variant whose condition holds, else the words as first written.
    auto labelOf = [&](const Object& o) -> const std::string& { return o.labelVariants().now(*scene); };
    auto descriptionOf = [&](const Object& o) -> const std::string& { return o.descriptionVariants().now(*scene); };

    std::vector<Seen> shown;
    Vec2 half{scene->canvas().x / 2, scene->canvas().y / 2};
    const Rect screen{-half.x, -half.y, half.x, half.y};
    scene->forEachShown([&](const Object& o, const Rect& clip) {
        Rect visible = o.worldRect().intersect(clip).intersect(screen);
        if (!visible.empty()) shown.push_back({&o, visible, int(shown.size())});
    });
    auto centre = [](const Rect& r) { return Vec2{(r.left + r.right) / 2, (r.bottom + r.top) / 2}; };
    // Something of another view or panel lies over the middle of it.
    auto covered = [&](const Seen& s) {
        const Object* hit = scene->hitTest(centre(s.visible));
        return hit && hit != s.object && describedRoot(hit) != describedRoot(s.object);
    };
    auto withWords = [&](std::string text, const Object& o) {
        const std::string& words = pictureWords(engine, *scene, o);
        return words.empty() ? text : text + ", " + words;
    };

    std::vector<const Object*> telling;  // objects that tell a control's state, not read on their own
    for (const Seen& s : shown)
        for (const Object::Status& st : s.object->status()) telling.push_back(st.object);

    std::vector<std::string> descriptions;
    for (const Seen& s : shown) {
        const Object& o = *s.object;
        if (!o.description().empty() && !covered(s)) {
            const std::string& words = pictureWords(engine, *scene, o);
            const std::string& shows = descriptionOf(o);
            descriptions.push_back(words.empty() ? shows : shows + " " + words);
        }
        if (o.label().empty()) continue;
        const Button* button = o.button();
        if (button && button->pressable) {
            // A finger presses it where a touch lands on it: its centre, else the first free point.
            std::optional<Vec2> at;
            Vec2 mid = centre(s.visible);
            if (scene->hitTest(mid) == &o) at = mid;
            for (int i = 0; i < kPressGrid * kPressGrid && !at; ++i) {
                Vec2 p{s.visible.left + (s.visible.right - s.visible.left) * (float(i % kPressGrid) + 0.5f) / kPressGrid,
                       s.visible.bottom + (s.visible.top - s.visible.bottom) * (float(i / kPressGrid) + 0.5f) / kPressGrid};
                if (scene->hitTest(p) == &o) at = p;
            }
            if (!at) continue;
            std::string words = withWords(labelOf(o), o);
            Rect mine = o.worldRect();
            for (const Object::Status& st : o.status())
                if (st.object->shownInHierarchy() && !st.object->label().empty() &&
                    (!st.whileOver || !st.object->worldRect().intersect(mine).empty()))
                    words += ", " + labelOf(*st.object);
            out.controls.push_back({o.name(), labelOf(o), words, scene->worldToCanvas(*at), toCanvas(*scene, s.visible),
                                    o.isBack(), s.depth, o.label()});
        } else if (!button && std::find(telling.begin(), telling.end(), &o) == telling.end() && !covered(s)) {
            const Image* image = o.image();
            if (!image || image->alpha > 0.01f) out.seen.push_back(withWords(labelOf(o), o));
        }
    }
    std::reverse(descriptions.begin(), descriptions.end());
    for (const std::string& d : descriptions) out.description += (out.description.empty() ? "" : " ") + d;

    // Reading order: what lies in the topmost view or panel first; then the rest of the screen;
    // each top to bottom in rows, and left to right along a row.
    auto rootDepth = [&](const SpokenControl& c) {
        const Object* root = describedRoot(scene->find(c.name));
        for (const Seen& s : shown)
            if (s.object == root) return s.depth;
        return -1;
    };
    struct Keyed {
        int root;
        int row = 0;
        SpokenControl control;
    };
    auto middle = [](const SpokenControl& c) { return c.bounds.y + c.bounds.h / 2; };
    std::vector<Keyed> keyed;
    for (SpokenControl& c : out.controls) keyed.push_back({rootDepth(c), 0, std::move(c)});
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        return a.root != b.root ? a.root > b.root : middle(a.control) < middle(b.control);
    });
    for (std::size_t i = 0, first = 0; i < keyed.size(); ++i) {
        bool sameRow = i > 0 && keyed[i].root == keyed[first].root &&
                       middle(keyed[i].control) - middle(keyed[first].control) < kRowBand;
        if (!sameRow) first = i;
        keyed[i].row = int(first);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.row != b.row ? a.row < b.row : a.control.bounds.x < b.control.bounds.x;
    });
    out.controls.clear();
    for (Keyed& k : keyed) out.controls.push_back(std::move(k.control));
    return out;
}

std::vector<std::string> newsBetween(const ScreenWords& before, const ScreenWords& after) {
    std::vector<std::string> news;
    if (after.description != before.description && !after.description.empty()) news.push_back(after.description);
    // Controls are matched by name. One that has just appeared has no earlier words to compare
    // with, so it is not news.
    for (const SpokenControl& c : after.controls)
        if (const SpokenControl* was = before.control(c.name); was && was->words != c.words) news.push_back(c.words);
    for (const std::string& s : after.seen)
        if (std::find(before.seen.begin(), before.seen.end(), s) == before.seen.end()) news.push_back(s);
    return news;
}

void FocusCursor::move(const ScreenWords& screen, int step) {
    const auto& all = screen.controls;
    if (all.empty()) {
        name_.clear();
        return;
    }
    int n = int(all.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (all[std::size_t(i)].name == name_) at = i;
    // C++ keeps the sign of a negative remainder, hence the added n: with 4 controls, one step
    // back from 0 gives -1, then 3. A focused control that has left the screen counts as no focus.
    int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    name_ = all[std::size_t(next)].name;
}

}  // namespace engine
