// A loaded scene: the object tree, the components on it and the picture table, plus the hit test
// and the draw order that every front end shares. Engine layer (platform/).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/draw_list.h"
#include "platform/layouts.h"
#include "platform/object.h"
#include "platform/scene_layout.h"

namespace engine {

// A picture: its name in the scene files and its SVG source text.
struct Picture {
    std::string name;
    std::string svg;
    // What it shows, in words ("wine bottle"), for players who cannot see it; with variants for
    // where one picture shows a thing the game has changed ("empty wine bottle" once poured).
    Variants words = {};
    std::string file = {};  // the content file it was read from; empty when made in code
};

// Every picture the engine has loaded, under ids that stay valid across scene loads (an object
// that survives a load keeps showing its picture).
class PictureLibrary {
public:
    // Adds a picture, or returns the id it already has; the same name with another source is an error.
    PictureId add(Picture picture);
    PictureId id(std::string_view name) const;  // kNoPicture when unknown
    // Whether the library holds picture `name` read from content file `file`: a scene that names
    // it again from there (every load of a scene after its first) need not read the file anew,
    // since the content does not change under a running game.
    bool readFrom(std::string_view name, std::string_view file) const;
    const Picture* get(PictureId id) const;
    std::size_t size() const { return pictures_.size(); }

private:
    std::vector<Picture> pictures_;
    // Found by any text of the name, without making a string of it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, PictureId, NameHash, std::equal_to<>> index_;
};

class Scene {
public:
    Scene(std::string name, Vec2 canvas, PictureLibrary& pictures)
        : name_(std::move(name)), canvas_(canvas), arena_(std::make_shared<NodeArena>()), pictures_(pictures) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    // The reference canvas (for example 720 x 1280); world (0, 0) is its centre, y up.
    Vec2 canvas() const { return canvas_; }
    // Sets the canvas as it is (tests, scenes without layouts); `arrange` sets it from a layout.
    void setCanvas(Vec2 canvas) { canvas_ = canvas, layout_.reshaped(); }

    // The layouts of the scene's file, and the one `arrange` last applied (null before it, or
    // without layouts).
    const std::vector<Layout>& layouts() const { return layouts_; }
    const Layout* layoutInUse() const { return layoutInUse_; }
    // Applies the layout that fits a screen of this shape: the canvas takes the screen's shape
    // (within the layout's range), each place's group moves to its place and scale, and every
    // cover grows to the whole canvas. Nothing else changes: inside a group nothing moves.
    void arrange(Vec2 screen);
    // Where the banner belongs on the canvas: the rectangle of the scene's band object, or the
    // canvas's top 100 units when it names none.
    CanvasRect bannerBand() const;
    void setBannerBand(std::string object) { bannerBand_ = std::move(object); }

    // The first object created under this name, or null.
    Object* find(std::string_view name) const;
    ObjectList roots() const { return ObjectList(firstRoot_); }

    // Components in start order (the scene's stated order first, then file order).
    const std::vector<Component*>& components() const { return order_; }

    const PictureLibrary& pictures() const { return pictures_; }
    // Objects that carry music, in file order; the first shown one plays.
    const std::vector<Object*>& musicObjects() const { return music_; }

    // --- building (the scene loader and tests) ---
    Object& createObject(std::string name, Object* parent);
    Component& attach(Object& object, const ClassInfo& info, Engine& engine);
    PictureLibrary& pictureLibrary() { return pictures_; }
    void addMusicObject(Object& object) { music_.push_back(&object); }
    void setLayouts(std::vector<Layout> layouts) { layouts_ = std::move(layouts), layoutInUse_ = nullptr; }
    // An object that covers the whole canvas in every layout.
    void addCover(Object& object) { covers_.push_back(&object); }
    // Puts the components of `firstObjects` (by object name) first in start order.
    void setStartOrder(const std::vector<std::string>& firstObjects);

    // --- touches ---
    // The object a touch at world point `p` lands on: the topmost shown object that takes touches,
    // inside every clipping ancestor. Null when the touch meets nothing. Scans the layout.
    Object* hitTest(Vec2 p) const;
    // What a finger meets aiming at object `o`: the canvas point of its centre, whether that lies on
    // the canvas, and what a touch there lands on when that is not `o`, a part of it, or what holds
    // it (a picture that takes no touch of its own): another control, a cover. Null when it reaches.
    struct Reach {
        Vec2 at;
        bool onCanvas = false;
        const Object* coveredBy = nullptr;
    };
    Reach reach(const Object& o) const;
    // Canvas coordinates (pixels from the top-left corner, y down) to world and back.
    Vec2 canvasToWorld(Vec2 c) const { return {c.x - canvas_.x / 2, canvas_.y / 2 - c.y}; }
    Vec2 worldToCanvas(Vec2 w) const { return {w.x + canvas_.x / 2, canvas_.y / 2 - w.y}; }

    // Where a shown object lies, worked out on the way down the tree so that each object costs
    // the same however deep it sits: its centre and half size in world units (its rectangle is
    // world()), the clip rectangle its clipping ancestors leave it, and whether it or an ancestor
    // is a button that cannot be pressed now.
    struct Placement {
        Vec2 centre;
        Vec2 half;          // half the size, times the world scale
        float scale = 1;    // the world scale
        Rect clip;
        bool onRestingButton = false;
        Rect world() const { return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y}; }
    };

    // Every object in drawing order with its world rectangle, clip and flags, brought up to date
    // with what changed since the last look: what the per-frame walks (the hit test, the draw
    // list) scan.
    const SceneLayout& layout() const {
        layout_.refresh(firstRoot_, {-canvas_.x / 2, -canvas_.y / 2, canvas_.x / 2, canvas_.y / 2});
        return layout_;
    }

    // Visits shown objects in drawing order (parents before children, earlier siblings first),
    // passing each with its placement, walking the tree.
    template <class F>
    void forEachPlaced(F&& visit) const {
        forEachPlacedNode([&](const ObjectNode& n, const Placement& at) { visit(*n.owner, at); });
    }
    // The same, passing only the clip rectangle.
    template <class F>
    void forEachShown(F&& visit) const {
        forEachPlaced([&](const Object& o, const Placement& at) { visit(o, at.clip); });
    }
    // The same, passing each object's node: for the walks that run every frame over every shown
    // object (the draw list) and read only what the node holds, so never the rest of the object.
    template <class F>
    void forEachPlacedNode(F&& visit) const {
        const Placement top{{}, {}, 1, {-1e9f, -1e9f, 1e9f, 1e9f}, false};
        for (const ObjectNode* root = firstRoot_; root; root = root->next) visitPlaced(*root, top, visit);
    }

    // --- objects kept across scene loads ---
    struct Survivors {
        std::vector<std::unique_ptr<Object>> objects;
        std::vector<std::unique_ptr<Component>> components;
    };
    Survivors takeSurvivors();
    // The objects a load keeps: those marked to survive and everything under them.
    std::vector<Object*> keptObjects() const;
    void adoptSurvivors(Survivors survivors, Engine& engine);

private:
    template <class F>
    static void visitPlaced(const ObjectNode& n, const Placement& parent, F& visit) {
        if (!n.active) return;  // and with it everything under it
        const float scale = parent.scale * n.scale;
        Placement at{{parent.centre.x + parent.scale * n.position.x, parent.centre.y + parent.scale * n.position.y},
                     {n.size.x * scale / 2, n.size.y * scale / 2},
                     scale,
                     parent.clip,
                     parent.onRestingButton || (n.hasButton && !n.button.pressable)};
        visit(n, at);
        if (!n.firstChild) return;
        if (n.clipTo) at.clip = n.clipTo->owner->worldRect();
        if (n.clips) at.clip = at.clip.intersect(at.world());
        for (const ObjectNode* child = n.firstChild; child; child = child->next) visitPlaced(*child, at, visit);
    }
    // Adds `o` as the last child of `parent` (the last root when null), or takes it out of its list.
    void link(Object& o, Object* parent);
    void unlink(Object& o);
    friend class Object;  // tells the layout what changed
    void placeChanged(Object& o) { layout_.changed(*o.node_); }

    std::string name_;
    Vec2 canvas_;
    std::shared_ptr<NodeArena> arena_;  // this scene's objects' nodes, in creation order
    std::vector<std::unique_ptr<Object>> objects_;
    ObjectNode* firstRoot_ = nullptr;
    ObjectNode* lastRoot_ = nullptr;
    std::unordered_map<std::string_view, Object*> byName_;  // each object's own name, which never changes
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> order_;
    PictureLibrary& pictures_;
    std::vector<Object*> music_;
    std::vector<Layout> layouts_;
    const Layout* layoutInUse_ = nullptr;
    std::vector<Object*> covers_;
    std::string bannerBand_;
    mutable SceneLayout layout_;
};

}  // namespace engine
