// The name of an item that has just entered the strip, shown by its slot for a moment ("the
// pencil"), so that a pick-up says what it was. Only a look: no rule reads it, and the screen's
// words already name what each slot holds. Game layer (inventory/).
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace game {

class ItemManager;

class ItemNameTag final : public engine::Component {
public:
    static constexpr const char* kType = "ItemNameTag";
    static void describe(engine::Describe<ItemNameTag>& d);

    engine::Link<ItemManager> conect;   // the strip's items and slots
    engine::Object* Tag_Go = nullptr;   // the tag, in the strip's panel beside the slots
    engine::PictureList Name_Sp;        // each item's tag, by item number
    float showFor = 1.5f;               // seconds a tag stays
    float reach = 90;                   // the farthest a tag's centre stands from the strip's middle
    float lift = 33;                    // a tag's centre above its slot's centre

    void update() override;

private:
    std::array<int, 46> known_{};  // the items found as of the last frame
    bool primed_ = false;          // the first frame only learns what a saved game holds
    engine::Ticks left_ = 0;       // until the tag shown goes
};

}  // namespace game
