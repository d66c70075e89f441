// The hotspot table: every tap that opens a closer view, a lock's closed or open view, or a door,
// as one row each, and the one worker that reads a row. Game layer (views/).
#include <array>

#include "state/move_manager.h"
#include "state/item_manager.h"
#include "platform/component.h"
#include "views/navigation.h"
#include "views/view_atlas.h"

namespace game {
namespace {

using M = MoveManager;

// A row starts with just a name and a view, and each chained call returns a changed copy, so the
// whole table is built at compile time. `only` fills when[0] first and when[1] after it, which
// leaves room for two conditions: a third call would overwrite the second. "AAAAAHasigo3" uses
// both places.
constexpr Hotspot go(std::string_view name, std::string_view view) { return {name, view}; }
// The row holds the marker instead of a destination, because doorPassages() decides where a door
// leads from the view on screen at the time. "AAACoinpass" and "AAAASdoorpass" carry the same
// marker as their open view, so they show a lock first and act as doors later.
constexpr Hotspot door(std::string_view name) { return {name, kThroughDoor}; }

// The first area closes once lock 7 opens the bath door; the second once the games-room key
// (key2_In) opens its door.
constexpr FieldIs kFirstArea{"MoveManager.t7open", 0};
// The 0 makes the condition hold until the field changes. The "AAAAAGoraku" door row tests the
// same field without the 0, so one value both shuts these rows and lets that door work.
constexpr FieldIs kSecondArea{"ItemManager.key2_In", 0};

// In the order the game declares its handlers.
constexpr std::array kHotspots{
    go("AAAT", kBonusStage),
    go("AAAT2", kBonusScreen),
    go("AAOku", "OKU").only(kFirstArea),
    go("AAMigi", "MIGI"),
    go("AAMigi2", "MIGI2"),
    go("AAHidari", "HIDARI"),
    go("AASofa1", "SOFA1"),
    go("AASofa2", "SOFA2").only(kFirstArea),
    go("AAKusi1", "KUSI1"),
    go("AAKusi2", "KUSI2"),
    go("AAKusi3", "KUSI3"),
    go("AAKusi4", "KUSI4"),
    go("AARoku", "ROKU"),
    go("AAARoku1", "ROKU1").only(kFirstArea).playing(&M::Husuma_Oto),
    go("AAARoku2", "ROKU2").only(kFirstArea).playing(&M::Husuma_Oto),
    go("AAARoku3", "ROKU3").only(kFirstArea).playing(&M::Husuma_Oto),
    go("AAARoku4", "ROKU4").only(kFirstArea).playing(&M::Husuma_Oto),
    go("AAARoku5", "ROKU5").only(kFirstArea).playing(&M::Husuma_Oto),
    go("AAARoku6", "ROKU6").only(kFirstArea).playing(&M::Husuma_Oto),
    go("AAATukue", "TUKUE"),
    go("AAAWine", "WINE"),
    go("AAAKami", "KAMI"),
    go("AAASandan", "SANDAN").only(kSecondArea),
    go("AAATubo", "TUBO"),
    go("AAACoffee", "COFFEE"),
    go("AAACoffee1", "COFFEE1"),
    go("AAACoffee2", "COFFEE2"),
    go("AAACoffee3", "COFFEE3"),
    go("AANagatana", "NAGATANA"),
    go("AACfpass", "CFPASS").only(kFirstArea).orOpen({"MoveManager.t1open"}, "CFPASSOPEN"),
    go("AACfpassup", "CFPASSUP"),
    go("AAMake", "MAKE").orOpen({"MoveManager.t2open"}, "MAKEOPEN"),
    go("AAAPlant", "PLANT").only(kFirstArea),
    go("AAACoinnezi", "COINNEZI"),
    go("AAASita", "SITA").only(kFirstArea).orOpen({"ItemManager.tama3_In"}, "SITAOPEN").playing(&M::Husuma_Oto, true),
    go("AAAWineue", "WINEUE"),
    go("AAAWinepass", "WINEPASS").only(kFirstArea).orOpen({"MoveManager.t3open"}, "UEOPEN").playing(&M::Husuma_Oto, true),
    go("AAAE", "E").orOpen({"MoveManager.t4open"}, "EOPEN"),
    go("AAABook", "BOOK"),
    go("AAAKusipass", "KUSIPASS").only(kFirstArea).orOpen({"MoveManager.t5open"}, "KUSIPASSOPEN"),
    go("AAAKusipassup", "KUSIPASSUP"),
    go("AAABookpass", "BOOKPASS").only(kFirstArea).orOpen({"MoveManager.t6open"}, "NAKAOPEN").playing(&M::Husuma_Oto, true),
    // The coin lock's hotspot turns into the bath door once lock 7 is open.
    go("AAACoinpass", "COINPASS").orOpen({"MoveManager.t7open"}, kThroughDoor).playing(&M::door_Oto, true).tappedOn("HIDARI"),
    go("AAAHana", "HANA"),
    go("AAATV", "TV"),
    go("AAAAHuro", "HURO"),
    go("AAAAHmigi", "HMIGI"),
    go("AAAASw", "SW").only(kSecondArea),
    go("AAAASw1", "SW1"),
    go("AAAASw2", "SW2"),
    go("AAAASw3", "SW3"),
    go("AAAASw4", "SW4"),
    go("AAAASw5", "SW5"),
    go("AAAAHtana", "HTANA").only(kSecondArea),
    go("AAAATaoru", "TAORU"),
    go("AAAAPlz", "PLZ"),
    go("AAAAPl", "PL"),
    go("AAAAPlana", "PLANA").only({"ItemManager.haveItem11", 0}),
    go("AAAASwpass", "SWPASS").orOpen({"MoveManager.t8open"}, "SWPASSOPEN").playing(&M::Husuma_Oto, true),
    go("AAAASdoor", "SDOOR"),
    go("AAAASdoorpass", "SDOORPASS").orOpen({"MoveManager.t9open"}, kThroughDoor).playing(&M::door_Oto, true).tappedOn("SDOOR"),
    go("AAAASdooropen", "SDOOROPEN").only({"ItemManager.key_In"}).playing(&M::Ki_Oto),
    go("AAAAStaoru", "STAORU").only(kSecondArea),
    go("AAAASe", "SE").only(kSecondArea),
    go("AAAASenezi", "SENEZI"),
    go("AAAAStaorupass", "STAORUPASS").only(kSecondArea).orOpen({"MoveManager.t10open"}, "STAORUPASSOPEN").playing(&M::Husuma_Oto, true),
    go("AAAAMakipass", "MAKIPASS").only(kSecondArea).orOpen({"MoveManager.t11open"}, "MAKIPASSOPEN"),
    go("AAAAMakipassup", "MAKIPASSUP"),
    go("AAAALight", "LIGHT").only(kSecondArea),
    go("AAAALight2", "LIGHT2").only({"ItemManager.tama8_In", 0}),
    go("AAAALight3", "LIGHT3").playing(&M::push1),
    go("AAAALightpass", "LIGHTPASS").only(kSecondArea).orOpen({"MoveManager.t12open"}, "LIGHTPASSOPEN"),
    go("AAAAYazi", "YAZI"),
    go("AAAAYazipass", "YAZIPASS").only(kSecondArea),
    go("AAAAYazipassopen", "YAZIPASSOPEN"),
    go("AAAAOrbpass", "ORBPASS").only(kSecondArea).orOpen({"MoveManager.t14open"}, "ORBPASSOPEN"),
    door("AAAAAGoraku").only({"ItemManager.key2_In"}).playing(&M::door_Oto).tappedOn("MIGI2"),
    go("AAAAAGoraku1", "GORAKU1"),
    go("AAAAAGoraku2", "GORAKU2"),
    go("AAAAABiri", "BIRI"),
    go("AAAAABiriup", "BIRIUP"),
    go("AAAAADatu", "DATU"),
    go("AAAAADatu1", "DATU1"),
    go("AAAAADatu2", "DATU2"),
    go("AAAAAGe", "GE"),
    go("AAAAAGe2", "GE2").only({"ItemManager.haveItem25", 0}).playing(&M::Ki_Oto),
    go("AAAAAGe3", "GE3"),
    go("AAAAAChess", "CHESS"),
    go("AAAAAGdesk", "GDESK"),
    go("AAAAAGnidan", "GNIDAN"),
    go("AAAAADatupass", "DATUPASS").orOpen({"MoveManager.t15open"}, "DATUPASSOPEN").playing(&M::Husuma_Oto, true),
    go("AAAAAKibako", "KIBAKO"),
    go("AAAAAKibakoopen", "KIBAKOOPEN").playing(&M::Ki_Oto),
    go("AAAAAKibakoopen2", "KIBAKOOPEN2").playing(&M::Zabuton_Oto),
    go("AAAAAKibakohimo", "KIBAKOHIMO"),
    go("AAAAAGkami", "GKAMI"),
    go("AAAAAGnaga", "GNAGA"),
    go("AAAAALamp", "LAMP").orOpen({"MoveManager.t16open"}, "LAMPOPEN"),
    go("AAAAAGhana", "GHANA"),
    go("AAAAASutopass", "SUTOPASS").orOpen({"MoveManager.t17open"}, "SUTOPASSOPEN").playing(&M::Husuma_Oto, true),
    go("AAAAAOnpupass", "ONPUPASS").orOpen({"MoveManager.t18open"}, "ONPUPASSOPEN"),
    go("AAAAAOnpupassup", "ONPUPASSUP"),
    go("AAAAAHasigo", "HASIGO"),
    go("AAAAAHasigo2", "HASIGO2").playing(&M::Ki_Oto),
    // The ladder is climbed with the hammer-mended rung: item 25 held in slot 5.
    go("AAAAAHasigo3", "HASIGO3").only({"ItemManager.haveItem25"}).only({"ItemManager.item_Flame_Set", 5}),
    door("AAAAAHasigoue").playing(&M::Kisimi_Oto).tappedOn("HIDARI"),
    go("AAAAABiripass", "BIRIPASS").orOpen({"MoveManager.t19open"}, "BIRIPASSOPEN"),
    go("AAAAALastpass", "LASTPASS").only({"MoveManager.t20open", 0}),
    go("AAAAALastpassopen", "LASTPASSOPEN"),
    go("AAAAATuboup", "TUBOUP"),
    go("AAAAABookopen", "BOOKOPEN").only({"ItemManager.haveItem30"}).playing(&M::Kami_Oto),
    go("AAAAABookopen1", "BOOKOPEN1"),
    go("AAAAABookopen2", "BOOKOPEN2"),
    go("AAAAAYukae", "YUKAE").only(kSecondArea),
    go("AAAAAYukae2", "YUKAE2"),
};

// The name must match the step that describePeek registers, since the delayed call finds the
// hiding step through this handle.
const engine::Step<MoveManager> kSitatana{"SITATANA"};

}  // namespace

// The array has static storage, so the span and pointers to single rows stay valid for the whole
// run. The name index in viewsOneTapAway keeps such pointers.
std::span<const Hotspot> hotspots() { return kHotspots; }

// Conditions come first, then the choice of view, then the sound, then the change of view. Take
// "AAACoinpass": while t7open does not hold, wallNo becomes "COINPASS" and no sound plays. Once it
// holds, the chosen view is the door marker, door_Oto plays and the fade starts; passDoor later
// turns "HIDARI" into "HURO", provided Back2_In is 0.
void tapHotspot(MoveManager& m, const Hotspot& row) {
    const ItemManager& items = *m.conect2;
    // The fields are read afresh on each tap, so a row starts or stops working as the game state
    // changes, without being registered again.
    if (!holds(allOf({row.when[0], row.when[1]}), m, items)) return;  // closed: no view, no sound, nothing
    // `row.open` is tested before it is dereferenced, as many rows have no open state; those stay
    // with `view`.
    const bool open = row.open && holds(row.open->condition(), m, items);
    const std::string_view view = open ? row.openView : row.view;
    // A row without a sound holds a null member pointer, which must be ruled out before it is
    // applied to `m`. With the flag set, "AAASita" is silent when it shows "SITA" and plays
    // Husuma_Oto when it shows "SITAOPEN"; "AAARoku1", without the flag, plays on each tap its
    // condition lets through.
    if (row.sound && (open || !row.soundWithOpenOnly)) m.audioSource->playOneShot(m.*row.sound);
    if (view == kThroughDoor) {
        // wallNo has to keep the near side's name here, because passDoor compares it with each
        // passage's `from`. Setting it early would make the lookup miss the door.
        startDoorFade(m);  // the view switches at the fade's darkest step
    } else {
        m.wallNo = std::string(view);
    }
    // On the door path this shows the near side again; the far side appears through the Display
    // call in passDoor.
    m.Display();
}

// The peek works outside the hotspot table: it switches one object on and off and leaves wallNo
// alone, so the back button's target does not change.
void describePeek(engine::Describe<MoveManager>& d) {
    d.handler("AAASitaopen", std::function<void(M&)>([](M& m) {
        m.Sitatana_Go->setActive(true);
        // The handler returns with the object still showing; hiding it is left entirely to this
        // delayed step.
        m.invoke(kSitatana, 0.2);
        m.audioSource->playOneShot(m.Ki_Oto);
    }));
    // It sets the object inactive whatever its state, so running it more than once ends the same
    // way.
    d.step("SITATANA", std::function<void(M&)>([](M& m) { m.Sitatana_Go->setActive(false); }));
}

}  // namespace game
