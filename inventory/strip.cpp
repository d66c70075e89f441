// ItemManager's strip and room objects: the slot rules, the spent-mark and flag-object tables,
// the pick-up and selection handlers, and the frame update that reads them. Game layer (inventory/).
#include "inventory/strip.h"

#include <algorithm>
#include <array>


#include "state/move_manager.h"
#include "state/item_manager.h"

namespace game {
namespace {

using IM = ItemManager;

// Indexed by slot, with an empty row 0 so that slot numbers need no shift. The first braces hold
// the three main-game items in the order they replace each other, the second the two bonus-stage
// items; 0 means there is no such item. Slot 1 goes from item 1 to 11 to 21, and in the bonus
// stage uses 31 and 41.
constexpr std::array<SlotChain, 11> kChains{{
    {},
    {{1, 11, 21}, {31, 41}},
    {{2, 12, 22}, {32, 42}},
    {{3, 13, 23}, {33, 43}},
    {{4, 14, 24}, {34, 44}},
    {{5, 15, 25}, {35, 45}},
    {{6, 16, 26}, {36, 0}},
    {{7, 17, 27}, {37, 0}},
    {{8, 18, 28}, {38, 0}},
    {{9, 19, 29}, {39, 0}},
    {{10, 20, 30}, {40, 0}},
}};

// Picture 4 of a slot is the changed form of one item: the tama flag that changes it, for the
// slot's first item and for its second (0: that item never changes).
struct ChangedForm {
    // Index into tama, read while the slot's first item is its latest one.
    int first;
    // The same for the second item. The third has no changed form, as slotPicture returns 3 for it
    // before looking at flags.
    int second;
};
// Four slots have a changed form: item 11 in slot 1 with tama 6, item 3 in slot 3 with tama 16,
// item 14 in slot 4 with tama 7, and item 19 in slot 9 with tama 9.
constexpr std::array<ChangedForm, 11> kChanged{{{}, {0, 6}, {}, {16, 0}, {0, 7}, {}, {}, {}, {}, {0, 9}, {}}};

// The selection frame's place for each value of item_Flame_Set: parked outside the strip at 0,
// then the upper row (slots 1-5) and the lower row (6-10), left to right.
constexpr std::array<engine::Vec3, 11> kFramePositions{{
    {300, -252, 0}, {-143, -264, 0}, {-72, -264, 0}, {0, -264, 0}, {72, -264, 0}, {143, -264, 0},
    {-143, -339, 0}, {-72, -339, 0}, {0, -339, 0}, {72, -339, 0}, {143, -339, 0},
}};

// The spent marks' conditions, in the content's condition form: the inventory, the use flags,
// the trays and the lock flags, each read by its field's name.
namespace spent {
// Some cell of a tray holds `value`.
Condition coin(int v) { return laid("Coin_In", 4, v); }
Condition board(int v) { return laid("Set_In", 6, v); }
Condition lacks(int n) { return item(n, 0); }
const Condition kNothing = Condition::anyOf({});

// Slot k's mark is shown while any of its three conditions holds: while its first, second or
// third item is the one in use and has been spent.
const std::array<std::array<engine::Condition, 3>, 11>& marks() {
    static const auto table = [] {
        const std::array<std::array<engine::Condition, 3>, 11> written{{
            {kNothing, kNothing, kNothing},
            {all({lacks(11), tama(1)}), all({item(11), lacks(21), flag("key_In")}), all({item(21), any({board(2), lock(14)})})},
            {all({lacks(12), item(9)}), all({item(12), lacks(22), tama(6)}), all({item(22), any({board(3), lock(14)})})},
            {all({lacks(13), tama(17)}), all({item(13), lacks(23), flag("Panel1_In[0]")}), kNothing},
            {all({lacks(14), tama(12)}), all({item(14), lacks(24), flag("nezi_In"), item(18)}), all({item(24), flag("key2_In")})},
            // Slot 5's first two items share one condition: the ladder rung is spent once the hammer is found.
            {all({lacks(25), item(18)}), kNothing, all({item(25), tama(18)})},
            {all({lacks(16), tama(18)}), all({item(16), lacks(26), flag("Panel1_In[1]")}), kNothing},
            {all({lacks(17), any({coin(1), lock(7)})}), all({item(17), lacks(27), tama(7)}), all({item(27), tama(14)})},
            {all({lacks(18), any({coin(2), lock(7)})}), all({item(18), lacks(28), tama(8)}), all({item(28), tama(15)})},
            {all({lacks(19), any({coin(3), lock(7)})}), all({item(19), lacks(29), tama(10), tama(19)}),
             all({item(29), tama(16), tama(13)})},
            {all({lacks(20), any({coin(4), lock(7)})}), all({item(20), lacks(30), any({board(1), lock(14)})}),
             all({item(30), lock(20)})},
        }};
        return written;
    }();
    return table;
}
}  // namespace spent

std::vector<FlagObject> makeFlagObjects() {
    std::vector<FlagObject> rows;
    auto panel1 = [](int j) { return flag("Panel1_In[" + std::to_string(j) + "]"); };
    auto panel2 = [](int j) { return flag("Panel2_In[" + std::to_string(j) + "]"); };
    auto pair = [&](const std::string& stem, const Condition& t) {
        rows.push_back({stem + "_Go", t});
        rows.push_back({stem + "Hiki_Go", t});
    };
    pair("Tama", tama(1));
    for (int n : {2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20}) pair("Tama" + std::to_string(n), tama(n));
    pair("Tama4", tama(4));
    rows.push_back({"Tama4Hiki_Go2", tama(4)});
    pair("Tama15", tama(15));
    rows.push_back({"Tama15Hiki_Go2", all({tama(15), tama(14)})});
    pair("Tama18", tama(18));
    rows.push_back({"Tama18Hiki_Go2", tama(18)});
    pair("Nezi2", flag("nezi2_In"));
    rows.push_back({"Rakugaki_Go", flag("rakugaki_In")});
    for (auto [stem, f] : {std::pair{"Totte", "totte_In"}, {"Totte2", "totte2_In"}, {"Wine", "wine_In"},
                           {"Penti", "penti_In"}, {"Fire", "fire_In"}, {"Fire2", "fire2_In"}, {"Yogore", "yogore_In"}})
        pair(stem, flag(f));
    // The lists, after every single object.
    for (int j = 0; j < 2; ++j) {
        rows.push_back({"Panel1_Go", panel1(j), &IM::Panel1_Go, j});
        rows.push_back({"Panel1Hiki_Go", panel1(j), &IM::Panel1Hiki_Go, j});
    }
    rows.push_back({"Panel1_Go", all({panel1(0), panel1(1)}), &IM::Panel1_Go, 2});
    for (int j = 0; j < 3; ++j) {
        rows.push_back({"Panel2_Go", panel2(j), &IM::Panel2_Go, j});
        rows.push_back({"Panel2Hiki_Go", panel2(j), &IM::Panel2Hiki_Go, j});
    }
    rows.push_back({"Nezi_Go", flag("nezi_In"), &IM::Nezi_Go, -1});
    return rows;
}

// Counts the rows that own a place in flagObject, once, on the first call. describeStrip compares
// the result with the array's size.
std::size_t singleFlagObjects() {
    static const std::size_t n = std::size_t(std::count_if(flagObjects().begin(), flagObjects().end(),
                                                           [](const FlagObject& f) { return f.list == nullptr; }));
    return n;
}

struct Pickup {
    std::string name;
    int item;
};
struct Selection {
    std::string name;
    int slot;
};

void pickUp(IM& im, const Pickup& row) {
    const int n = row.item;
    if (im.haveItem[std::size_t(n)] == 1) return;
    if (!holds(pickupNeeds(n), *im.conect, im)) return;
    im.haveItem[std::size_t(n)] = 1;
    im.audioSource->playOneShot(im.ItemGet);
    if (n == 11) {
        im.conect->LeftRightBack->setActive(true);  // the way on, taken away at the drain, comes back
    } else if (n == 25 && im.Item_Panel && im.About_Item_Modori && im.About_Item) {
        // The close-up closes and opens again on the rung just taken.
        im.Item_Panel->setLocalPosition({-500, 0, 0});
        im.About_Item_Modori->setActive(false);
        im.Item_Panel->setLocalPosition({0, 40, 0});
        im.About_Item_Modori->setActive(true);
        if (engine::Image* picture = im.About_Item->image()) picture->show(im.about_Item, 25);
    }
}

void select(IM& im, const Selection& row) {
    // An empty slot keeps the selection there was; there is no way to deselect.
    const engine::Image* picture = im.Item_Icon[std::size_t(row.slot)]->image();
    // Goes by the picture on screen, not by haveItem: entry 0 is the empty slot. With slot 2
    // selected, a tap on an empty slot 4 leaves item_Flame_Set at 2. An icon without an Image
    // counts as filled.
    if (!(picture && picture->shows(im.item[std::size_t(row.slot)], 0))) im.item_Flame_Set = row.slot;
    im.Flame_Display();
}

// Accepts null, so marks that the scene leaves unset are skipped.
void show(engine::Object* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

// The index is not checked; callers must pass 0 to 10, and 0 gives the empty chain.
const SlotChain& slotChain(int slot) { return kChains[std::size_t(slot)]; }

// Picks the entry of the slot's picture list: 0 empty, 1 to 3 the main items, 4 a changed form, 5
// and 6 the bonus forms. `current` is the entry shown now, and is returned when the picture should
// stay.
int slotPicture(int k, const ItemManager& im, int current) {
    // The n > 0 test matters for slots 6 to 10, whose second bonus item is 0 and must count as not
    // found.
    auto have = [&](int n) { return n > 0 && im.haveItem[std::size_t(n)] == 1; };
    const SlotChain& c = kChains[std::size_t(k)];
    if (im.omk_In == 1) {
        // The second bonus item alters the picture only on top of the first: slot 1 with item 31
        // gives 5, with 31 and 41 gives 6.
        if (have(c.bonus[0])) return have(c.bonus[1]) ? 6 : 5;
        // Slots 1 and 2 keep their picture while only the second bonus item is found.
        if (k <= 2 && have(c.bonus[1])) return current;
        // Main-game items are ignored in the bonus stage, so a slot without its first bonus item
        // looks empty even if items 1, 11 or 21 were found.
        return 0;
    }
    auto changed = [&](int flag) { return flag != 0 && im.tama[std::size_t(flag)] == 1; };
    // Tested from the latest item back, since earlier ones stay found. In slot 1, items 1 and 11
    // give 2, or 4 once tama 6 is set; finding item 21 then gives 3 whatever the flag says.
    if (have(c.main[2])) return 3;
    if (have(c.main[1])) return changed(kChanged[std::size_t(k)].second) ? 4 : 2;
    if (have(c.main[0])) return changed(kChanged[std::size_t(k)].first) ? 4 : 1;
    return 0;
}

SlotChangedForm slotChangedForm(int slot) {
    const ChangedForm& f = kChanged[std::size_t(slot)];
    const SlotChain& c = slotChain(slot);
    if (f.first) return {c.main[0], f.first};
    if (f.second) return {c.main[1], f.second};
    return {0, 0};
}

bool spentMark(int slot, const ItemManager& items, const MoveManager& move) {
    // Bound to this game's managers once; a game made anew at the same addresses reads the same
    // fields at the same places.
    struct Bound {
        const ItemManager* items = nullptr;
        const MoveManager* move = nullptr;
        std::array<std::array<engine::BoundCondition, 3>, 11> marks;
    };
    static Bound bound;
    if (bound.items != &items || bound.move != &move) {
        const ManagerFacts facts(move, items);
        for (std::size_t k = 0; k < bound.marks.size(); ++k)
            for (std::size_t j = 0; j < 3; ++j) bound.marks[k][j] = engine::bind(spent::marks()[k][j], facts);
        bound.items = &items;
        bound.move = &move;
    }
    for (const engine::BoundCondition& c : bound.marks[std::size_t(slot)])
        if (c.holds()) return true;
    return false;
}

// Built on first use and then shared, so describeStrip and gatherShown walk the very same rows in
// the same order.
const std::vector<FlagObject>& flagObjects() {
    static const std::vector<FlagObject> rows = makeFlagObjects();
    return rows;
}

const Condition& pickupNeeds(int item) {
    static const Condition kRung = slot(6), kNothing = always();
    return item == 25 ? kRung : kNothing;
}

// A selection outside 0 to 10 leaves the frame where it is instead of reading past the table.
void ItemManager::Flame_Display() {
    if (item_Flame_Set >= 0 && item_Flame_Set <= 10) Item_Flame->setLocalPosition(kFramePositions[std::size_t(item_Flame_Set)]);
}

void ItemManager::gatherShown() {
    pickups_.clear();
    for (int n = 1; n <= 45; ++n)
        for (engine::Object* o : {Item_Ari[std::size_t(n)], Item_Ari2[std::size_t(n)]})
            if (o) pickups_.emplace_back(o, n);
    flagShown_.clear();
    const ManagerFacts facts(*this);
    std::size_t single = 0;
    for (const FlagObject& row : flagObjects()) {
        if (!row.list) {
            if (engine::Object* o = flagObject[single++]) flagShown_.push_back({o, engine::bind(row.shown, facts)});
            continue;
        }
        const auto& list = this->*row.list;
        for (std::size_t j = 0; j < list.size(); ++j)
            if (list[j] && (row.entry < 0 || std::size_t(row.entry) == j)) flagShown_.push_back({list[j], engine::bind(row.shown, facts)});
    }
}

void ItemManager::drawStrip() {
    const MoveManager& move = *conect;
    // 1. The frame and the spent marks; the bonus stage has no marks and leaves the frame be.
    if (omk_In == 0) {
        Flame_Display();
        for (int k = 1; k <= 10; ++k) show(Item_Kesi[std::size_t(k - 1)], spentMark(k, *this, move));
    } else {
        for (engine::Object* mark : Item_Kesi) show(mark, false);
    }
    // 2. The slot pictures.
    for (int k = 1; k <= 10; ++k) {
        engine::Image* picture = Item_Icon[std::size_t(k)]->image();
        if (!picture) continue;
        const engine::PictureList& list = item[std::size_t(k)];
        const int current = int(std::find(list.entries.begin(), list.entries.end(), picture->picture) - list.entries.begin());
        const int next = slotPicture(k, *this, current);
        if (next != current) picture->show(list, next);
    }
    // 3. Pick-ups lie in the room until found; 4. flag objects follow their flags.
    for (auto [object, n] : pickups_) object->setActive(haveItem[std::size_t(n)] != 1);
    for (const ShownWhile& f : flagShown_) f.object->setActive(f.shown.holds());
}

// Registers the strip's fields and handlers under the names the scene uses. Slots and items are
// described one by one as entries of arrays that count from 1.
void describeStrip(engine::Describe<ItemManager>& d) {
    for (int k = 1; k <= 10; ++k) {
        d.field("Item" + std::to_string(k) + "_Icon", &IM::Item_Icon, k).required();
        d.field("item" + std::to_string(k), &IM::item, k);
    }
    d.field("Item_Kesi", &IM::Item_Kesi).field("Item_Flame", &IM::Item_Flame).required();
    d.field("Item_Panel", &IM::Item_Panel).field("About_Item", &IM::About_Item);
    d.field("About_Item_Modori", &IM::About_Item_Modori).field("about_Item", &IM::about_Item);
    for (int n = 1; n <= 45; ++n) d.field("Item" + std::to_string(n) + "_Ari", &IM::Item_Ari, n);
    // Only these four items have a second object in the room; gatherShown gives it the same item
    // number, so both vanish together when the item is found.
    for (int n : {3, 7, 19, 21}) d.field("Item" + std::to_string(n) + "_Ari2", &IM::Item_Ari2, n);
    // gatherShown indexes flagObject by row without a bounds check, so the table and the array
    // must agree exactly. A row added or removed in makeFlagObjects needs the array's size changed
    // too, and a mismatch is reported here.
    if (singleFlagObjects() != std::tuple_size_v<decltype(IM::flagObject)>)
        engine::describeError("ItemManager: the flag-object table has " + std::to_string(singleFlagObjects()) +
                              " single objects, the manager room for " +
                              std::to_string(std::tuple_size_v<decltype(IM::flagObject)>));
    // Numbers the fields exactly as gatherShown does, with list rows taking no number.
    int single = 0;
    for (const FlagObject& row : flagObjects())
        if (!row.list) d.field(row.name, &IM::flagObject, single++);
    // Each list is one field, though several rows of the table point into it.
    for (auto [name, list] : {std::pair{"Panel1_Go", &IM::Panel1_Go}, {"Panel1Hiki_Go", &IM::Panel1Hiki_Go},
                              {"Panel2_Go", &IM::Panel2_Go}, {"Panel2Hiki_Go", &IM::Panel2Hiki_Go}, {"Nezi_Go", &IM::Nezi_Go}})
        d.field(name, list);
    d.field("ItemGet", &IM::ItemGet);

    // These names are also built in item_rules to run a pickup from code, so the two spellings
    // must stay the same.
    std::vector<Pickup> pickups;
    for (int n = 1; n <= 45; ++n) pickups.push_back({"Push_Item" + std::to_string(n) + "Get", n});
    d.handlers(pickups, pickUp);
    // Slots 1 to 10 only, so a tap can never set the selection to 0; clearSelection and start do
    // that.
    std::vector<Selection> selections;
    for (int k = 1; k <= 10; ++k) selections.push_back({"PushItem" + std::to_string(k) + "sentaku", k});
    d.handlers(selections, select);
    d.handler("Flame_Display", &IM::Flame_Display);
}

}  // namespace game
