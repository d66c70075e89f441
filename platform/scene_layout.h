// A scene's objects laid out flat in drawing order: each one's world rectangle, the clip its
// windows leave it and whether it shows, kept in arrays and worked out again, subtree by subtree,
// only where an object changed. The hit test scans them from the top down and the draw list from
// the bottom up, so that neither walks the tree. Engine layer (platform/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/types.h"

namespace engine {

class SceneLayout {
public:
    enum Flag : std::uint8_t {
        kShown = 1,      // it and every ancestor are active
        kTouch = 2,      // shown, and takes touches
        kImage = 4,      // shown, with an image
        kButton = 8,     // has a button (shown or not)
        kStrayClip = 16,  // some clip on its way down lies beside its parent's (see clipsPass)
        kOnButton = 32,   // it or an ancestor has a button
        kUnderButton = 64,  // an ancestor has a button
        kBackdrop = 128     // shown, with a backdrop over the whole canvas beneath it
    };
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);

    // The tree's shape changed (an object was added, moved to another parent or taken out): the
    // next refresh lays everything out anew.
    void reshaped();
    // `node`'s position, size, scale, flags or active state changed: the next refresh works its
    // subtree out again. Many changes between two refreshes make it lay everything out anew.
    void changed(ObjectNode& node);
    // Brings the arrays up to date with the tree whose first root is `firstRoot`, on a screen
    // that shows the world rectangle `screen` (another than the last lays everything out anew).
    void refresh(ObjectNode* firstRoot, const Rect& screen);

    // Where an object lies: its world rectangle, and the clip its windows leave it as a place in
    // the table of clips (one for each object with children: what it leaves them), so that a
    // scan reads 20 bytes an object.
    struct Box {
        Rect world;
        std::uint32_t clip = 0;
    };
    std::size_t size() const { return nodes_.size(); }
    const ObjectNode& node(std::size_t i) const { return *nodes_[i]; }
    const std::uint8_t* flags() const { return flags_.data(); }
    const Box* boxes() const { return boxes_.data(); }
    const Rect* clips() const { return clips_.data(); }
    // The shown objects with an image or a backdrop some of which lies inside its clip and the screen, in
    // drawing order: what the draw list reads, picked out again only when the layout changes, so
    // that a frame passes over neither the objects hidden nor those off the screen. The image is
    // read where it lives, since the game changes images without telling the layout.
    struct OnScreen {
        const Image* image;
        std::uint32_t slot;
        Rect world;
        Rect visible;  // the part of `world` inside its clip and the screen
        std::uint8_t flags;
    };
    const std::vector<OnScreen>& onScreen() const { return onScreen_; }
    // Whether a button that cannot be pressed now is this object's or an ancestor's: the object
    // is drawn dimmed.
    bool onRestingButton(std::size_t i) const;
    // Whether `p`, inside object i's own clip, is also inside the clip of every object above it.
    // It is whenever the clips nest, which they do unless one of them is a window lying wholly
    // beside the window around it (kStrayClip); only then does this walk up the tree.
    bool clipsPass(std::size_t i, Vec2 p) const;

private:
    // What an object's children take from it.
    struct Above {
        Vec2 centre;
        float scale = 1;
        Rect clip;
        std::uint32_t clipAt = 0;  // the place of `clip` in the table
        bool shown = true;
        bool stray = false;
        std::uint32_t slot = kNone;    // its slot
        std::uint32_t button = kNone;  // the nearest slot at or above it with a button
    };
    static Above top();
    // The layout of the object in `slot`, as its children see it.
    Above aboveOf(std::uint32_t slot) const;
    // Appends `n` and its subtree (a fresh layout).
    void append(ObjectNode& n, const Above& up);
    // Works out `n` and its subtree again in the slots they already have.
    void place(ObjectNode& n, const Above& up);
    // Writes slot `n.slot` from `up`; returns what its children take from it.
    Above write(ObjectNode& n, const Above& up);
    // Picks out onScreen_ from the arrays.
    void pickOnScreen();

    struct Tree {
        Vec2 centre;
        float scale = 1;
        std::uint32_t parent = kNone;
        std::uint32_t button = kNone;   // the nearest slot strictly above with a button
        std::uint32_t clipOut = kNone;  // the place in the table of the clip it leaves its children
    };
    std::vector<ObjectNode*> nodes_;
    std::vector<std::uint8_t> flags_;
    std::vector<Box> boxes_;
    std::vector<Rect> clips_;  // the whole world first: what nothing clips
    std::vector<Tree> tree_;
    std::vector<OnScreen> onScreen_;
    Rect screen_{};
    std::vector<ObjectNode*> changed_;  // nodes whose subtrees wait to be worked out again
    bool stale_ = true;                 // everything waits to be laid out anew
};

}  // namespace engine
