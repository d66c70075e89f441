// The use table and its one worker, the hole that hides the navigation bar, and the coin screw's
// timed steps. Game layer (inventory/).
#include "inventory/item_use.h"

#include <array>
#include <string>
#include <vector>

#include "state/move_manager.h"
#include "inventory/closeup.h"
#include "inventory/item_rules.h"
#include "inventory/trays.h"
#include "platform/engine.h"

namespace game {
namespace {

const engine::Step<ItemManager> kCoinnezi1{"COINNEZI_1"};
const engine::Step<ItemManager> kCoinnezi2{"COINNEZI_2"};

// The flag the screw's last step sets: the coin slot open.
constexpr FlagOf kScrewOpened = &tamaFlag<3>;

void show(const std::vector<engine::Object*>& objects, std::size_t i) {
    if (i < objects.size() && objects[i]) objects[i]->setActive(true);
}

// The watering can filled at the spring: the close-up opens on it, full.
void showFilledCan(ItemManager& m) { openCloseUp(m, 57); }

// The pencil poked into the drain pushes the key blade up; the player kneels there (no way back)
// until the blade is picked up, which gives the navigation bar back. Once the blade stands up or
// has been taken the drain holds nothing more: poking it again would hide the bar with nothing
// left to give it back. This test stays code, not a condition: no field of the game records the
// blade standing up (its guard tama5_In is never set, and nothing saved holds it), only the blade's
// object being shown, which lasts as long as the scene; a condition reads fields alone.
bool drainEmptied(const ItemManager& m) { return m.haveItem[11] != 0 || (m.Tama5_Go && m.Tama5_Go->activeSelf()); }
void pokeDrain(ItemManager& m) {
    if (m.Tama5_Go) m.Tama5_Go->setActive(true);
    play(m, &ItemUseParts::kin_Oto);
    m.conect->LeftRightBack->setActive(false);
}

// The flower coin pushed into the screw's slot; it turns the screw in two timed steps.
void pushCoinIntoScrew(ItemManager& m) {
    show(m.Coinnezi_Go, 0);
    m.invoke(kCoinnezi1, 2.0);
    m.NoBack_In = 1;
}

// One way a place takes an item: the slot selected, a further condition, and the guard flag that
// must still be 0. `sets` is usually the guard itself; the hole and the screw set theirs later or never.
struct UseCase {
    int slot = 0;
    std::optional<FieldIs> need = {};  // the one further fact it needs
    FlagOf guard = nullptr;
    FlagOf sets = nullptr;
    SoundOf sound = nullptr;
};
struct UseRow {
    const char* name;
    std::array<UseCase, 2> cases;  // the second is tried when the first fails; slot 0 = none
    void (*effect)(ItemManager&) = nullptr;
    bool (*spent)(const ItemManager&) = nullptr;  // when it says so, the place takes nothing more
};

// Cases whose guard is also the flag they set.
constexpr UseCase use(int slot, std::optional<FieldIs> need, FlagOf flag, SoundOf sound) {
    return {slot, need, flag, flag, sound};
}

using P = ItemUseParts;
constexpr std::optional<FieldIs> none{};

constexpr UseRow kUses[] = {
    {"AMilk_ari", {use(1, none, &tamaFlag<1>, &P::water_Oto)}},
    {"AKey_ari", {use(1, FieldIs{"ItemManager.tama6_In"}, &keyFlag, &P::unlock)}},
    {"AWine_ari", {use(2, FieldIs{"ItemManager.tama12_In"}, &tamaFlag<4>, &P::wine_Oto)}},
    {"AKesi_ari", {use(3, none, &tamaFlag<2>, &P::yogore_Oto)}},
    {"AAKami_ari", {use(3, FieldIs{"ItemManager.tama16_In"}, &tamaFlag<17>, &P::Enpitu_Oto)}},
    {"AALast_ari", {use(3, FieldIs{"ItemManager.haveItem13"}, &panel1Flag<0>, &P::push1),
                    use(6, FieldIs{"ItemManager.haveItem16"}, &panel1Flag<1>, &P::push1)}},
    {"AAKey2_ari", {use(4, FieldIs{"ItemManager.haveItem24"}, &key2Flag, &P::unlock)}},
    {"ANezi_ari", {use(4, FieldIs{"ItemManager.tama7_In"}, &neziFlag, &P::Hineri_Oto)}},
    {"AATonkati", {use(6, none, &tamaFlag<18>, &P::tonkati_Oto)}},
    {"AADen_ari", {use(7, FieldIs{"ItemManager.haveItem27"}, &tamaFlag<14>, &P::push1),
                   use(8, FieldIs{"ItemManager.haveItem28"}, &tamaFlag<15>, &P::push1)}},
    {"AADenti_ari", {use(8, FieldIs{"ItemManager.haveItem18"}, &tamaFlag<8>, &P::push1)}},
    {"AAKumi_ari", {use(9, FieldIs{"ItemManager.haveItem19"}, &tamaFlag<9>, &P::water_Oto)}, showFilledCan},
    {"AAHana_ari", {use(9, FieldIs{"ItemManager.tama9_In"}, &tamaFlag<10>, &P::water_Oto)}},
    {"AATubo_ari", {use(9, FieldIs{"ItemManager.tama9_In"}, &tamaFlag<19>, &P::wine_Oto)}},
    {"AHimo_ari", {use(9, FieldIs{"ItemManager.haveItem29"}, &tamaFlag<13>, &P::push1)}},
    // No operation sets tama5_In; the drain is spent once its blade is up or taken.
    {"AAna_ari", {UseCase{3, none, &tamaFlag<5>, nullptr, &P::Ki_Oto}}, pokeDrain, drainEmptied},
    {"ACoinnezi_ari", {UseCase{10, none, &tamaFlag<3>, nullptr, &P::push1}}, pushCoinIntoScrew},
};

// A case as one condition: its slot selected, its further fact, and its guard flag still 0 (named
// by its place in the manager's class table). A use is a tap: it is built when it is tried.
Condition caseCondition(ItemManager& m, const UseCase& c) {
    std::vector<Condition> parts{FieldIs{"ItemManager.item_Flame_Set", c.slot}.condition()};
    if (c.need) parts.push_back(c.need->condition());
    parts.push_back(Condition::fieldIs(flagPath(m.classInfo(), m, c.guard), 0));
    return all(std::move(parts));
}

void useItem(ItemManager& m, const UseRow& row) {
    if (row.spent && row.spent(m)) return;
    for (const UseCase& c : row.cases) {
        if (c.slot == 0 || !holds(m, caseCondition(m, c))) continue;
        if (c.sets) c.sets(m) = 1;
        play(m, c.sound);
        clearSelection(m);
        if (row.effect) row.effect(m);
        return;
    }
}

// The coin screw's steps after the coin is pushed in.
struct ScrewStep {
    std::string name;
    int shows;                                    // entry of Coinnezi_Go shown, or -1
    SoundOf sound;                                // or null
    const engine::Step<ItemManager>* next;        // the step 2 s later, or null: the screw is open
};
const ScrewStep kScrewSteps[] = {
    {"COINNEZI_1", 1, &P::Hineri_Oto, &kCoinnezi2},
    {"COINNEZI_2", -1, nullptr, nullptr},
};

void turnScrew(ItemManager& m, const ScrewStep& step) {
    if (step.shows >= 0) show(m.Coinnezi_Go, std::size_t(step.shows));
    if (step.next) m.invoke(*step.next, 2.0);
    if (step.sound) play(m, step.sound);
    if (!step.next) m.NoBack_In = 0, kScrewOpened(m) = 1;
}

// What each effect does that a tool cannot see in its row.
struct EffectInfo {
    void (*effect)(ItemManager&);
    const char* shows;
    FlagOf later;
};
const EffectInfo kEffects[] = {
    {pokeDrain, "Tama5_Go", nullptr},
    {pushCoinIntoScrew, nullptr, kScrewOpened},
};

}  // namespace

std::vector<UseInfo> useTable() {
    std::vector<UseInfo> out;
    for (const UseRow& row : kUses) {
        UseInfo info{row.name, {}, {}};
        for (const UseCase& c : row.cases)
            if (c.slot != 0) info.cases.push_back({c.slot, allOf({c.need}), c.guard, c.sets});
        for (const EffectInfo& e : kEffects)
            if (e.effect == row.effect) info.shows = e.shows ? e.shows : "", info.later = e.later;
        out.push_back(std::move(info));
    }
    return out;
}

void describeItemUse(engine::Describe<ItemManager>& d) {
    using M = ItemManager;
    d.field("Coinnezi_Go", &M::Coinnezi_Go).field("Tama5_Go", &M::Tama5_Go);
    d.field("push1", &M::push1).field("unlock", &M::unlock);
    d.field("Hineri_Oto", &M::Hineri_Oto).field("wine_Oto", &M::wine_Oto).field("wine_Oto2", &M::wine_Oto2);
    d.field("wine_Oto3", &M::wine_Oto3).field("Enpitu_Oto", &M::Enpitu_Oto).field("Kami_Oto", &M::Kami_Oto);
    d.field("water_Oto", &M::water_Oto).field("yogore_Oto", &M::yogore_Oto).field("tonkati_Oto", &M::tonkati_Oto);
    d.field("Ki_Oto", &M::Ki_Oto).field("kin_Oto", &M::kin_Oto);
    d.handlers(kUses, useItem);
    d.steps(kScrewSteps, turnScrew);
    describeCloseUp(d);
    describeTrays(d);
}

}  // namespace game
