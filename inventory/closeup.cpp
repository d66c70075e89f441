// The close-up's rules: which picture it opens on, and one table of what a tap on each picture
// does. Game layer (inventory/).
#include "inventory/closeup.h"

#include "inventory/item_rules.h"
#include "platform/engine.h"

namespace game {
namespace {

const engine::Step<ItemManager> kWine{"WINE"};

constexpr engine::Vec3 kOpen{0, 40, 0};
constexpr engine::Vec3 kClosed{-500, 0, 0};

// An item that the close-up shows in a changed form once its use flags say so; the first row
// whose conditions hold gives the picture.
struct ChangedForm {
    int item;
    int picture;
    std::optional<FieldIs> need = {}, also = {};
};
constexpr ChangedForm kChangedForms[] = {
    {2, 51, FieldIs{"ItemManager.tama12_In"}, FieldIs{"ItemManager.tama4_In"}},     // the bottle uncorked and poured out
    {2, 52, FieldIs{"ItemManager.tama12_In"}, FieldIs{"ItemManager.tama4_In", 0}},  // uncorked, still full
    {3, 48, FieldIs{"ItemManager.tama16_In"}},                                      // the pencil sharpened
    {11, 59, FieldIs{"ItemManager.tama6_In"}},                                      // the key made whole
    {14, 58, FieldIs{"ItemManager.tama7_In"}},                                      // the screwdriver made whole
    {19, 57, FieldIs{"ItemManager.tama9_In"}},                                      // the watering can filled
};

// A tap on the close-up picture: each rule names the picture it acts on, so at most one matches.
struct TapRule {
    int picture;
    int slot = 0;                      // the selected slot it needs; 0 for any selection
    std::optional<FieldIs> need = {};  // the further fact it needs
    FlagOf sets = nullptr;  // the use flag the tap sets to 1
    int shows = -1;         // the picture shown next
    SoundOf sound = nullptr;
    bool clears = false;  // the selection is used up
    int pickup = 0;       // the item the tap yields
    bool breaksBottle = false;  // the back control is held and item 9 comes out 2 s later
};
constexpr TapRule kTapRules[] = {
    // The four combinations: the partner's slot selected while the first item is shown.
    {.picture = 11, .slot = 2, .sets = &tamaFlag<6>, .shows = 59, .sound = &ItemManager::ItemGet, .clears = true},
    {.picture = 12, .slot = 1, .sets = &tamaFlag<6>, .shows = 59, .sound = &ItemManager::ItemGet, .clears = true},
    {.picture = 14, .slot = 7, .sets = &tamaFlag<7>, .shows = 58, .sound = &ItemManager::ItemGet, .clears = true},
    {.picture = 17, .slot = 4, .sets = &tamaFlag<7>, .shows = 58, .sound = &ItemManager::ItemGet, .clears = true},
    {.picture = 2, .slot = 4, .sets = &tamaFlag<12>, .shows = 52, .sound = &ItemUseParts::wine_Oto2, .clears = true},
    {.picture = 3, .slot = 9, .need = FieldIs{"ItemManager.haveItem29"}, .sets = &tamaFlag<16>, .shows = 48,
     .sound = &ItemUseParts::Enpitu_Oto, .clears = true},
    // The remote opened in steps, down to the battery (item 18).
    {.picture = 5, .shows = 56},
    {.picture = 56, .need = FieldIs{"ItemManager.tama11_In", 0}, .shows = 55},
    {.picture = 56, .need = FieldIs{"ItemManager.tama11_In"}, .shows = 54},
    {.picture = 55, .slot = 4, .need = FieldIs{"ItemManager.tama7_In"}, .sets = &tamaFlag<11>, .shows = 54,
     .sound = &ItemUseParts::Hineri_Oto, .clears = true},
    {.picture = 54, .shows = 53, .sound = &ItemUseParts::push1},
    {.picture = 53, .shows = 18, .clears = true, .pickup = 18},
    // The empty bottle looked into, then broken with the hammer: the sun coin (item 9).
    {.picture = 51, .shows = 50},
    {.picture = 50, .slot = 6, .shows = 49, .sound = &ItemUseParts::wine_Oto3, .clears = true, .breaksBottle = true},
    // The little key's tag turned over.
    {.picture = 30, .shows = 47, .sound = &ItemUseParts::Kami_Oto},
};

void show(ItemManager& m, int picture) {
    if (engine::Image* image = m.About_Item->image()) image->show(m.about_Item, picture);
}

// The picture that opening the close-up chooses for slot k.
int openingPicture(ItemManager& m, int k) {
    if (m.omk_In == 1) return k <= 5 && m.haveItem[std::size_t(k + 40)] == 1 ? k + 40 : k + 30;
    int item = itemInSlot(m, k);
    if (item == 0) return -1;
    for (const auto& form : kChangedForms)
        if (form.item == item && holds(m, allOf({form.need, form.also}))) return form.picture;
    return item;
}

void Push_About_Item(ItemManager& m) {
    int k = m.item_Flame_Set;
    openCloseUp(m, k >= 1 && k <= 10 ? openingPicture(m, k) : -1);
}

void Push_About_Item_End(ItemManager& m) {
    if (m.NoBack_In != 0) return;
    closeCloseUp(m);
}

void Push_About_Item_Change(ItemManager& m) {
    int current = closeUpPicture(m);
    for (const auto& rule : kTapRules) {
        if (rule.picture != current || (rule.slot != 0 && rule.slot != m.item_Flame_Set) ||
            (rule.need && !holds(m, rule.need->condition())))
            continue;
        if (rule.sets) rule.sets(m) = 1;
        if (rule.breaksBottle) m.NoBack_In = 1;
        show(m, rule.shows);
        if (rule.sound) play(m, rule.sound);
        if (rule.clears) clearSelection(m);
        if (rule.pickup) pickUp(m, rule.pickup);
        if (rule.breaksBottle) m.invoke(kWine, 2.0);
        return;
    }
}

// The broken bottle's coin, shown and picked up when the glass has fallen.
constexpr int kBrokenBottleYields = 9;

void WINE(ItemManager& m) {
    m.NoBack_In = 0;
    show(m, kBrokenBottleYields);
    pickUp(m, kBrokenBottleYields);
}

}  // namespace

std::vector<CloseUpForm> closeUpForms() {
    std::vector<CloseUpForm> out;
    for (const ChangedForm& f : kChangedForms) out.push_back({f.item, f.picture, allOf({f.need, f.also})});
    return out;
}

std::vector<CloseUpTap> closeUpTaps() {
    std::vector<CloseUpTap> out;
    for (const TapRule& r : kTapRules) {
        // The slot it needs is one fact among its conditions.
        std::optional<FieldIs> selected;
        if (r.slot) selected = FieldIs{"ItemManager.item_Flame_Set", r.slot};
        out.push_back({r.picture, allOf({selected, r.need}), r.sets, r.shows,
                       r.breaksBottle ? kBrokenBottleYields : r.pickup, r.clears});
    }
    return out;
}

int itemInSlot(const ItemManager& m, int slot) {
    for (int item : {slot + 20, slot + 10, slot})
        if (m.haveItem[std::size_t(item)] == 1) return item;
    return 0;
}

int closeUpPicture(const ItemManager& m) {
    const engine::Image* image = m.About_Item->image();
    if (!image) return -1;
    for (int i = 0; i < int(m.about_Item.entries.size()); ++i)
        if (image->shows(m.about_Item, i)) return i;
    return -1;
}

void openCloseUp(ItemManager& m, int picture) {
    m.Item_Panel->setLocalPosition(kOpen);
    m.About_Item_Modori->setActive(true);
    if (picture >= 0) show(m, picture);
}

void closeCloseUp(ItemManager& m) {
    m.Item_Panel->setLocalPosition(kClosed);
    m.About_Item_Modori->setActive(false);
}

void describeCloseUp(engine::Describe<ItemManager>& d) {
    d.handler("Push_About_Item", Push_About_Item).handler("Push_About_Item_End", Push_About_Item_End);
    d.handler("Push_About_Item_Change", Push_About_Item_Change);
    d.step("WINE", WINE);
}

}  // namespace game
