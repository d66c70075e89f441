// The strip's name tags: an item found since the last frame shows its tag over its slot.
// Game layer (inventory/).
#include "inventory/name_tag.h"

#include <algorithm>

#include "inventory/strip.h"
#include "platform/object.h"
#include "state/item_manager.h"

namespace game {
namespace {
// The slot that shows item `item` (1..45), else 0.
int slotOf(int item) {
    for (int k = 1; k <= 10; ++k) {
        const SlotChain& chain = slotChain(k);
        // Short bonus chains are padded with 0, so item 0 would match slot 6; callers must rule it
        // out themselves.
        if (std::find(std::begin(chain.main), std::end(chain.main), item) != std::end(chain.main) ||
            std::find(std::begin(chain.bonus), std::end(chain.bonus), item) != std::end(chain.bonus))
            return k;
    }
    return 0;
}
}  // namespace

void ItemNameTag::describe(engine::Describe<ItemNameTag>& d) {
    using T = ItemNameTag;
    d.link("conect", &T::conect, "ItemManager");
    d.field("Tag_Go", &T::Tag_Go).required().field("Name_Sp", &T::Name_Sp).required();
    d.field("showFor", &T::showFor).field("reach", &T::reach).field("lift", &T::lift);
}

void ItemNameTag::update() {
    const auto& have = conect->haveItem;
    int entered = 0;
    // If several items arrive in one frame the highest number wins: 3 and 12 together tag only 12.
    for (std::size_t n = 1; n < have.size(); ++n)
        if (primed_ && have[n] == 1 && known_[n] == 0) entered = int(n);
    // Copied only after the comparison, or no item would ever look new.
    known_ = have;
    primed_ = true;

    engine::Image* tag = Tag_Go->image();
    const int slot = slotOf(entered);
    // An arrival that fails a test here falls through, so a tag already up keeps counting down.
    if (entered && tag && Name_Sp.at(entered) != engine::kNoPicture && slot && conect->Item_Icon[std::size_t(slot)]) {
        const engine::Vec3 at = conect->Item_Icon[std::size_t(slot)]->localPosition();
        // With reach 90, an icon at x -143 gets its tag at -90.
        Tag_Go->setLocalPosition({std::clamp(at.x, -reach, reach), at.y + lift, at.z});
        tag->show(Name_Sp, entered);
        Tag_Go->setActive(true);
        left_ = engine::toTicks(showFor);
        return;
    }
    if (left_ <= 0) return;
    // Capped at what is left, so the count lands exactly on 0 for the test below.
    left_ -= std::min(left_, engine().frameTicks());
    if (left_ == 0) Tag_Go->setActive(false);
}

}  // namespace game
