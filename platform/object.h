// Scene-graph objects: a name, a place in the tree, shown or hidden, a local position and size,
// and optionally an image, a button, clipping of children and music. Engine layer (platform/).
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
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

struct Button {
    bool pressable = true;    // a button that can't be pressed still takes the touch (nothing happens)
    std::vector<Call> calls;  // run in order on a tap
};

// Laid out for the walks that visit every shown object each frame (the draw list, the hit test):
// what they read sits in the object's first cache line, and each object starts a line of its own.
class alignas(64) Object {
public:
    explicit Object(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }

    bool activeSelf() const { return active_; }
    void setActive(bool shown) { active_ = shown; }
    // Shown on screen: this object and every ancestor are active.
    bool shownInHierarchy() const;

    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p) { position_ = p; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }

    // A uniform scale of the object and everything under it (1 by default): a panel drawn larger
    // on the screen keeps its children's local positions.
    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s; }
    // The product of this object's scale and its ancestors'.
    float worldScale() const;

    // Centre in world units (each local position scaled by the ancestors above it and summed down
    // the tree), and the rectangle it covers (its size times its world scale); each walks up the
    // tree, so code that visits many objects uses Scene::forEachPlaced instead.
    Vec2 worldCentre() const;
    Rect worldRect() const;

    Image* image() { return hasImage_ ? &image_ : nullptr; }
    const Image* image() const { return hasImage_ ? &image_ : nullptr; }
    void setImage(const Image& image) { image_ = image, hasImage_ = true; }

    Button* button() { return hasButton_ ? &button_ : nullptr; }
    const Button* button() const { return hasButton_ ? &button_ : nullptr; }
    void setButton(Button button) { button_ = std::move(button), hasButton_ = true; }

    // Whether a touch on this object stops here (images and buttons do by default). An object
    // that declines lets the touch reach whatever lies beneath it.
    bool takesTouch() const { return takesTouch_; }
    void setTakesTouch(bool takes) { takesTouch_ = takes; }

    // Children are drawn and touched only inside this object's rectangle.
    bool clipsChildren() const { return clips_; }
    void setClipsChildren(bool clips) { clips_ = clips; }

    // Music that plays while this object is shown; empty for none.
    const std::string& music() const { return music_; }
    void setMusic(std::string file) { music_ = std::move(file); }

    // The words a player who cannot see the picture reads: what a control is called ("the arch
    // into the inner room"), and what a view or a panel shows. Empty for neither.
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    const std::string& description() const { return description_; }
    void setDescription(std::string text) { description_ = std::move(text); }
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
    // The first component that is a C (by its C++ class, whatever type name its table has), or null.
    template <class C>
    C* component() const {
        for (Component* c : components_)
            if (auto* found = dynamic_cast<C*>(c)) return found;
        return nullptr;
    }

private:
    friend class Scene;
    // Read by every walk: the first cache line (up to the button's pressable flag), then the image.
    std::vector<Object*> children_;
    Vec3 position_;
    float scale_ = 1.0f;
    Vec2 size_;
    bool active_ = true;
    bool hasImage_ = false;
    bool hasButton_ = false;
    bool takesTouch_ = false;
    bool clips_ = false;
    bool survives_ = false;
    bool back_ = false;
    Button button_;
    Image image_;
    // The rest.
    Object* parent_ = nullptr;
    std::vector<Component*> components_;
    std::string name_;
    std::string music_;
    std::string label_, description_;
    std::vector<Status> status_;
};

template <class C>
C* componentOn(const Object& object) {
    return object.component<C>();
}

}  // namespace engine
