// A scene's flat layout: world rectangles, clips and shown flags in drawing order. Engine layer
// (platform/).
#include "platform/scene_layout.h"

#include <algorithm>

namespace engine {
namespace {
bool within(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}
}  // namespace

void SceneLayout::reshaped() {
    for (ObjectNode* n : changed_) n->changed = false;
    changed_.clear();
    stale_ = true;
}

void SceneLayout::changed(ObjectNode& node) {
    if (stale_ || node.changed) return;
    // Past this many, one pass over everything costs less than the subtrees one by one.
    if (changed_.size() >= std::max<std::size_t>(64, nodes_.size() / 8)) return reshaped();
    node.changed = true;
    changed_.push_back(&node);
}

void SceneLayout::refresh(ObjectNode* firstRoot, const Rect& screen) {
    if (screen.left != screen_.left || screen.bottom != screen_.bottom || screen.right != screen_.right ||
        screen.top != screen_.top)
        reshaped(), screen_ = screen;
    if (stale_) {
        nodes_.clear(), flags_.clear(), boxes_.clear(), tree_.clear();
        clips_.assign(1, top().clip);
        for (ObjectNode* root = firstRoot; root; root = root->next) append(*root, top());
        stale_ = false;
        pickOnScreen();
        return;
    }
    if (changed_.empty()) return;
    for (ObjectNode* n : changed_) {
        n->changed = false;
        place(*n, aboveOf(tree_[n->slot].parent));
    }
    changed_.clear();
    pickOnScreen();
}

void SceneLayout::pickOnScreen() {
    onScreen_.clear();
    for (std::size_t i = 0, n = nodes_.size(); i < n; ++i) {
        if (!(flags_[i] & (kImage | kBackdrop))) continue;
        const Rect& world = boxes_[i].world;
        const Rect visible = world.intersect(clips_[boxes_[i].clip]).intersect(screen_);
        if (!visible.empty()) onScreen_.push_back({&nodes_[i]->image, std::uint32_t(i), world, visible, flags_[i]});
    }
}

SceneLayout::Above SceneLayout::top() {
    Above out;
    out.clip = {-1e9f, -1e9f, 1e9f, 1e9f};
    return out;
}

SceneLayout::Above SceneLayout::aboveOf(std::uint32_t slot) const {
    if (slot == kNone) return top();
    const ObjectNode& n = *nodes_[slot];
    const Tree& t = tree_[slot];
    Above out;
    out.centre = t.centre;
    out.scale = t.scale;
    out.clipAt = t.clipOut;
    out.clip = clips_[t.clipOut];
    out.shown = flags_[slot] & kShown;
    out.stray = (flags_[slot] & kStrayClip) || !within(out.clip, clips_[boxes_[slot].clip]);
    out.slot = slot;
    out.button = n.hasButton ? slot : t.button;
    return out;
}

SceneLayout::Above SceneLayout::write(ObjectNode& n, const Above& up) {
    const std::uint32_t k = n.slot;
    // The same sums, in the same order, as Scene::forEachPlaced, so that both agree to the bit.
    const float scale = up.scale * n.scale;
    const Vec2 centre{up.centre.x + up.scale * n.position.x, up.centre.y + up.scale * n.position.y};
    const Vec2 half{n.size.x * scale / 2, n.size.y * scale / 2};
    const Rect world{centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
    const bool shown = up.shown && n.active;
    std::uint8_t flags = 0;
    if (shown)
        flags |= kShown | (n.takesTouch ? kTouch : 0) | (n.hasImage ? kImage : 0) | (n.backdrop != kNoPicture ? kBackdrop : 0);
    if (n.hasButton) flags |= kButton | kOnButton;
    if (up.button != kNone) flags |= kOnButton | kUnderButton;
    if (up.stray) flags |= kStrayClip;
    nodes_[k] = &n;
    flags_[k] = flags;
    boxes_[k] = {world, up.clipAt};
    Tree& tree = tree_[k];
    tree.centre = centre, tree.scale = scale, tree.parent = up.slot, tree.button = up.button;

    Above inner;
    inner.centre = centre;
    inner.scale = scale;
    // Another object's window, laid out before this one (it lies earlier in drawing order), in
    // place of what the ancestors leave.
    Rect leave = up.clip;
    if (n.clipTo && n.clipTo->slot < k && nodes_[n.clipTo->slot] == n.clipTo) leave = boxes_[n.clipTo->slot].world;
    inner.clip = n.clips ? leave.intersect(world) : leave;
    inner.clipAt = tree.clipOut;
    if (tree.clipOut != kNone) clips_[tree.clipOut] = inner.clip;
    inner.shown = shown;
    inner.stray = up.stray || !within(inner.clip, up.clip);
    inner.slot = k;
    inner.button = n.hasButton ? k : up.button;
    return inner;
}

void SceneLayout::append(ObjectNode& n, const Above& up) {
    n.changed = false;
    n.slot = std::uint32_t(nodes_.size());
    nodes_.push_back(&n), flags_.push_back(0), boxes_.emplace_back(), tree_.emplace_back();
    if (n.firstChild) {
        // The clip it leaves its children, a place of its own in the table of clips.
        tree_.back().clipOut = std::uint32_t(clips_.size());
        clips_.emplace_back();
    }
    const Above inner = write(n, up);
    for (ObjectNode* child = n.firstChild; child; child = child->next) append(*child, inner);
}

void SceneLayout::place(ObjectNode& n, const Above& up) {
    const Above inner = write(n, up);
    for (ObjectNode* child = n.firstChild; child; child = child->next) place(*child, inner);
}

bool SceneLayout::onRestingButton(std::size_t i) const {
    // Its own button first, in the node a frame reads anyway; the tree above only when it holds one.
    if ((flags_[i] & kButton) && !nodes_[i]->button.pressable) return true;
    if (!(flags_[i] & kUnderButton)) return false;
    for (std::uint32_t k = tree_[i].button; k != kNone; k = tree_[k].button)
        if (!nodes_[k]->button.pressable) return true;
    return false;
}

bool SceneLayout::clipsPass(std::size_t i, Vec2 p) const {
    if (!(flags_[i] & kStrayClip)) return true;
    for (std::uint32_t k = std::uint32_t(i); k != kNone; k = tree_[k].parent) {
        if (!clips_[boxes_[k].clip].contains(p)) return false;
        // Under an object clipped to another's window, the ancestors' clips no longer hold.
        if (tree_[k].parent != kNone && nodes_[tree_[k].parent]->clipTo) break;
    }
    return true;
}

}  // namespace engine
