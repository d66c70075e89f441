// Scene-graph objects: a name, a place in the tree, shown or hidden, a local position and size,
// and optionally an image, a button, clipping of children and music. Engine layer (platform/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/condition.h"
#include "platform/reflect.h"
#include "platform/types.h"

namespace engine {

struct MethodInfo;

struct Image {
    PictureId picture = kNoPicture;
    float alpha = 1.0f;  // as set; drawing clamps it to 0..1

    // True when the image shows entry `index` of `list` (false for an index outside the list).
    bool shows(const PictureList& list, int index) const {
        return index >= 0 && index < int(list.entries.size()) && list.entries[std::size_t(index)] == picture;
    }
    void show(const PictureList& list, int index) { picture = list.at(index); }
};

// One handler a control calls: the component that owns it and the handler itself.
struct Call {
    Component* target = nullptr;
    const MethodInfo* handler = nullptr;
};

// A button's calls, kept apart from the button (one pointer wide) because a button lives in its
// object's node, which the per-frame walks read. Copies are deep; reads as a list of calls.
class CallList {
public:
    CallList() = default;
    CallList(const CallList& other) : calls_(other.empty() ? nullptr : std::make_unique<std::vector<Call>>(*other.calls_)) {}
    CallList& operator=(const CallList& other) { return *this = CallList(other); }
    CallList(CallList&&) noexcept = default;
    CallList& operator=(CallList&&) noexcept = default;

    void push_back(Call call) {
        if (!calls_) calls_ = std::make_unique<std::vector<Call>>();
        calls_->push_back(call);
    }
    std::size_t size() const { return calls_ ? calls_->size() : 0; }
    bool empty() const { return size() == 0; }
    Call* begin() { return calls_ ? calls_->data() : nullptr; }
    Call* end() { return begin() + size(); }
    const Call* begin() const { return calls_ ? calls_->data() : nullptr; }
    const Call* end() const { return begin() + size(); }
    const Call& operator[](std::size_t i) const { return (*calls_)[i]; }

private:
    std::unique_ptr<std::vector<Call>> calls_;
};

struct Button {
    bool pressable = true;  // a button that can't be pressed still takes the touch (nothing happens)
    CallList calls;         // run in order on a tap
};

class Object;
class Scene;

// What the per-frame walks (the draw list, the hit test) read of an object, apart from the rest of
// it: its place, size, image and button, its flags and the tree's links. A scene keeps these in
// its NodeArena in creation order, which for a loaded scene is drawing order, so that a walk over
// thousands of objects reads one run of memory instead of jumping from object to object. The
// object is the only way to change one (the walks only read them).
struct ObjectNode {
    // The first 64 bytes: everything the draw list reads, in the order it reads it.
    Vec2 position;  // x and y; the object keeps z, which is never drawn
    float scale = 1.0f;
    Vec2 size;
    Image image;
    bool active = true;
    bool hasImage = false;
    bool hasButton = false;
    bool takesTouch = false;
    bool clips = false;
    ObjectNode* firstChild = nullptr;
    ObjectNode* next = nullptr;  // the next sibling, drawn over this one
    Button button;               // its pressable flag ends the first 64 bytes
    // Then what the tree's edits and the scene's layout (SceneLayout) read.
    Object* owner = nullptr;
    ObjectNode* lastChild = nullptr;
    ObjectNode* prev = nullptr;
    // The node's slot in its scene's layout (SceneLayout), and whether it waits there to be
    // worked out again.
    std::uint32_t slot = 0;
    bool changed = false;
    // Children are clipped to this object's rectangle (which lies earlier in drawing order), in
    // place of what the ancestors leave them.
    ObjectNode* clipTo = nullptr;
    // Drawn over the whole canvas just beneath the object while it shows, and taking every touch
    // there that nothing above it takes (a page that dims the game round it on any screen).
    PictureId backdrop = kNoPicture;
};

// Storage for a scene's nodes: fixed chunks that never move, filled in creation order. Each object
// holds a share of the arena its node lives in, so an object kept across a scene load keeps its
// node (and the image pointers the game holds into it) after the old scene is gone.
class NodeArena {
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;
    // A fresh node for `owner` in the next free slot; the owner ends it (~ObjectNode) when it goes.
    ObjectNode* make(Object& owner);

private:
    union Slot {
        Slot() {}
        ~Slot() {}
        ObjectNode node;
    };
    // Chunks double from a few slots (a lone object, a small scene) to a size that keeps a large
    // scene's nodes in long runs.
    static constexpr std::size_t kFirstChunk = 8, kLargestChunk = 512;
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::size_t capacity_ = 0;  // slots in the last chunk
    std::size_t used_ = 0;      // of them taken
};

// A list of sibling objects (an object's children, a scene's roots), first drawn first.
class ObjectList {
public:
    class iterator {
    public:
        using value_type = Object*;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(const ObjectNode* node) : node_(node) {}
        Object* operator*() const { return node_->owner; }
        iterator& operator++() { return node_ = node_->next, *this; }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator&, const iterator&) = default;

    private:
        const ObjectNode* node_ = nullptr;
    };
    explicit ObjectList(const ObjectNode* first) : first_(first) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(); }
    bool empty() const { return !first_; }

private:
    const ObjectNode* first_;
};

// Each object starts a cache line of its own, with what the game reads and sets every frame first.
class alignas(64) Object {
public:
    // An object of a scene keeps its node in the scene's arena; one outside any scene, in its own.
    Object(std::string name, std::shared_ptr<NodeArena> arena);
    explicit Object(std::string name) : Object(std::move(name), std::make_shared<NodeArena>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    Object* parent() const { return parent_; }
    ObjectList children() const { return ObjectList(node_->firstChild); }

    // Kept in the object as well as in its node: the game reads and sets it object by object every
    // frame, mostly to what it already is, the walks read it node by node, and neither should pay
    // a hop to the other's memory.
    bool activeSelf() const { return active_; }
    void setActive(bool shown) {
        if (shown != active_) active_ = node_->active = shown, placeChanged();
    }
    // Shown on screen: this object and every ancestor are active.
    bool shownInHierarchy() const;

    Vec3 localPosition() const { return {node_->position.x, node_->position.y, z_}; }
    void setLocalPosition(Vec3 p) {
        z_ = p.z;
        const bool moved = node_->position != Vec2{p.x, p.y};
        node_->position = {p.x, p.y};
        if (moved) placeChanged();
    }
    Vec2 size() const { return node_->size; }
    void setSize(Vec2 s) {
        const bool resized = node_->size != s;
        node_->size = s;
        if (resized) placeChanged();
    }

    // A uniform scale of the object and everything under it (1 by default): a panel drawn larger
    // on the screen keeps its children's local positions.
    float scale() const { return node_->scale; }
    void setScale(float s) {
        const bool rescaled = node_->scale != s;
        node_->scale = s;
        if (rescaled) placeChanged();
    }
    // The product of this object's scale and its ancestors'.
    float worldScale() const;

    // Centre in world units (each local position scaled by the ancestors above it and summed down
    // the tree), and the rectangle it covers (its size times its world scale); each walks up the
    // tree, so code that visits many objects uses Scene::forEachPlaced instead.
    Vec2 worldCentre() const;
    Rect worldRect() const;

    // The image and the button stay where they are for the object's life: code may hold them.
    Image* image() { return node_->hasImage ? &node_->image : nullptr; }
    const Image* image() const { return node_->hasImage ? &node_->image : nullptr; }
    void setImage(const Image& image) {
        node_->image = image;
        if (!node_->hasImage) node_->hasImage = true, placeChanged();
    }

    Button* button() { return node_->hasButton ? &node_->button : nullptr; }
    const Button* button() const { return node_->hasButton ? &node_->button : nullptr; }
    void setButton(Button button) {
        node_->button = std::move(button);
        if (!node_->hasButton) node_->hasButton = true, placeChanged();
    }

    // Whether a touch on this object stops here (images and buttons do by default). An object
    // that declines lets the touch reach whatever lies beneath it.
    bool takesTouch() const { return node_->takesTouch; }
    void setTakesTouch(bool takes) {
        if (node_->takesTouch != takes) node_->takesTouch = takes, placeChanged();
    }

    // Children are drawn and touched only inside this object's rectangle.
    bool clipsChildren() const { return node_->clips; }
    void setClipsChildren(bool clips) {
        if (node_->clips != clips) node_->clips = clips, placeChanged();
    }

    // Children are drawn and touched only inside `other`'s rectangle, wherever this object moves
    // and whatever its ancestors clip: what slides out of a window stays out of sight on a canvas
    // of any width, though its parent stands in another group.
    const Object* clipsTo() const { return node_->clipTo ? node_->clipTo->owner : nullptr; }
    void setClipsTo(const Object* other) {
        node_->clipTo = other ? other->node_ : nullptr;
        placeChanged();
    }
    // The picture drawn over the whole canvas beneath this object while it shows (kNoPicture:
    // none); with it the object takes every touch on the canvas that nothing above it takes.
    PictureId backdrop() const { return node_->backdrop; }
    void setBackdrop(PictureId picture) {
        node_->backdrop = picture;
        placeChanged();
    }

    // Music that plays while this object is shown; empty for none.
    const std::string& music() const { return music_; }
    void setMusic(std::string file) { music_ = std::move(file); }

    // The words a player who cannot see the picture reads: what a control is called ("the arch
    // into the inner room"), and what a view or a panel shows. Empty for neither.
    // Either may carry variants, each with the condition under which it is true instead
    // ("the mended ladder" once the rung is in): the words model reads the one that holds now.
    const std::string& label() const { return label_.text; }
    void setLabel(std::string label) { label_.text = std::move(label); }
    const std::string& description() const { return description_.text; }
    void setDescription(std::string text) { description_.text = std::move(text); }
    const Variants& labelVariants() const { return label_; }
    const Variants& descriptionVariants() const { return description_; }
    void addLabelVariant(Condition when, std::string label) { label_.when.emplace_back(std::move(when), std::move(label)); }
    void addDescriptionVariant(Condition when, std::string text) {
        description_.when.emplace_back(std::move(when), std::move(text));
    }
    // Objects whose labels tell this control's state while they are shown ("lit"); an object that
    // moves from control to control (a selection frame) only while it lies over this one.
    struct Status {
        const Object* object;
        bool whileOver;
    };
    const std::vector<Status>& status() const { return status_; }
    void addStatus(const Object& shown, bool whileOver) { status_.push_back({&shown, whileOver}); }
    // The way back out of what is on screen (the back button, a panel's close): the Escape key's control.
    bool isBack() const { return back_; }
    void setBack(bool back) { back_ = back; }

    // Kept, with its components, when another scene loads.
    bool survivesLoad() const { return survives_; }
    void setSurvivesLoad(bool survives) { survives_ = survives; }

    const std::vector<Component*>& components() const { return components_; }
    // The first component whose class has a handler, step or field of this name, or null.
    Component* componentWithHandler(std::string_view handler) const;
    Component* componentWithField(std::string_view field) const;
    Component* componentOfType(std::string_view type) const;
    // The first component that is a C (by its C++ class, whatever type name its table has, or by
    // a base its table names with `isAlso`), or null.
    template <class C>
    C* component() const {
        for (Component* c : components_)
            if (auto* found = componentCast<C>(c)) return found;
        return nullptr;
    }

private:
    friend class Scene;
    // Tells the scene the object is in that its place, its flags or whether it shows changed, so
    // that its layout works this object's subtree out again before the next walk.
    void placeChanged() {
        if (scene_) tellScene();
    }
    void tellScene();
    ObjectNode* node_;
    Scene* scene_ = nullptr;  // the scene whose tree holds it, if any
    Object* parent_ = nullptr;
    bool active_ = true;  // the same as node_->active
    bool survives_ = false;
    bool back_ = false;
    float z_ = 0;
    std::shared_ptr<NodeArena> arena_;  // holds node_
    std::vector<Component*> components_;
    std::string name_;
    std::string music_;
    Variants label_, description_;
    std::vector<Status> status_;
};

template <class C>
C* componentOn(const Object& object) {
    return object.component<C>();
}

}  // namespace engine
