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

Hotspot go(std::string_view name, std::string_view view) { return {name, view}; }
Hotspot door(std::string_view name) { return {name, kThroughDoor}; }

// The first area closes once lock 7 opens the bath door; the second once the games-room key
// (key2_In) opens its door.
Condition firstArea() { return lock(7, 0); }
Condition secondArea() { return flag("key2_In", 0); }

// In the order the game declares its handlers.
const std::vector<Hotspot>& table() {
    static const std::vector<Hotspot> rows{
    go("AAAT", kBonusStage),
    go("AAAT2", kBonusScreen),
    go("AAOku", "OKU").only(firstArea()),
    go("AAMigi", "MIGI"),
    go("AAMigi2", "MIGI2"),
    go("AAHidari", "HIDARI"),
    go("AASofa1", "SOFA1"),
    go("AASofa2", "SOFA2").only(firstArea()),
    go("AAKusi1", "KUSI1"),
    go("AAKusi2", "KUSI2"),
    go("AAKusi3", "KUSI3"),
    go("AAKusi4", "KUSI4"),
    go("AARoku", "ROKU"),
    go("AAARoku1", "ROKU1").only(firstArea()).playing(&M::Husuma_Oto),
    go("AAARoku2", "ROKU2").only(firstArea()).playing(&M::Husuma_Oto),
    go("AAARoku3", "ROKU3").only(firstArea()).playing(&M::Husuma_Oto),
    go("AAARoku4", "ROKU4").only(firstArea()).playing(&M::Husuma_Oto),
    go("AAARoku5", "ROKU5").only(firstArea()).playing(&M::Husuma_Oto),
    go("AAARoku6", "ROKU6").only(firstArea()).playing(&M::Husuma_Oto),
    go("AAATukue", "TUKUE"),
    go("AAAWine", "WINE"),
    go("AAAKami", "KAMI"),
    go("AAASandan", "SANDAN").only(secondArea()),
    go("AAATubo", "TUBO"),
    go("AAACoffee", "COFFEE"),
    go("AAACoffee1", "COFFEE1"),
    go("AAACoffee2", "COFFEE2"),
    go("AAACoffee3", "COFFEE3"),
    go("AANagatana", "NAGATANA"),
    go("AACfpass", "CFPASS").only(firstArea()).orOpen(lock(1), "CFPASSOPEN"),
    go("AACfpassup", "CFPASSUP"),
    go("AAMake", "MAKE").orOpen(lock(2), "MAKEOPEN"),
    go("AAAPlant", "PLANT").only(firstArea()),
    go("AAACoinnezi", "COINNEZI"),
    go("AAASita", "SITA").only(firstArea()).orOpen(tama(3), "SITAOPEN").playing(&M::Husuma_Oto, true),
    go("AAAWineue", "WINEUE"),
    go("AAAWinepass", "WINEPASS").only(firstArea()).orOpen(lock(3), "UEOPEN").playing(&M::Husuma_Oto, true),
    go("AAAE", "E").orOpen(lock(4), "EOPEN"),
    go("AAABook", "BOOK"),
    go("AAAKusipass", "KUSIPASS").only(firstArea()).orOpen(lock(5), "KUSIPASSOPEN"),
    go("AAAKusipassup", "KUSIPASSUP"),
    go("AAABookpass", "BOOKPASS").only(firstArea()).orOpen(lock(6), "NAKAOPEN").playing(&M::Husuma_Oto, true),
    // The coin lock's hotspot turns into the bath door once lock 7 is open.
    go("AAACoinpass", "COINPASS").orOpen(lock(7), kThroughDoor).playing(&M::door_Oto, true).tappedOn("HIDARI"),
    go("AAAHana", "HANA"),
    go("AAATV", "TV"),
    go("AAAAHuro", "HURO"),
    go("AAAAHmigi", "HMIGI"),
    go("AAAASw", "SW").only(secondArea()),
    go("AAAASw1", "SW1"),
    go("AAAASw2", "SW2"),
    go("AAAASw3", "SW3"),
    go("AAAASw4", "SW4"),
    go("AAAASw5", "SW5"),
    go("AAAAHtana", "HTANA").only(secondArea()),
    go("AAAATaoru", "TAORU"),
    go("AAAAPlz", "PLZ"),
    go("AAAAPl", "PL"),
    go("AAAAPlana", "PLANA").only(item(11, 0)),
    go("AAAASwpass", "SWPASS").orOpen(lock(8), "SWPASSOPEN").playing(&M::Husuma_Oto, true),
    go("AAAASdoor", "SDOOR"),
    go("AAAASdoorpass", "SDOORPASS").orOpen(lock(9), kThroughDoor).playing(&M::door_Oto, true).tappedOn("SDOOR"),
    go("AAAASdooropen", "SDOOROPEN").only(flag("key_In")).playing(&M::Ki_Oto),
    go("AAAAStaoru", "STAORU").only(secondArea()),
    go("AAAASe", "SE").only(secondArea()),
    go("AAAASenezi", "SENEZI"),
    go("AAAAStaorupass", "STAORUPASS").only(secondArea()).orOpen(lock(10), "STAORUPASSOPEN").playing(&M::Husuma_Oto, true),
    go("AAAAMakipass", "MAKIPASS").only(secondArea()).orOpen(lock(11), "MAKIPASSOPEN"),
    go("AAAAMakipassup", "MAKIPASSUP"),
    go("AAAALight", "LIGHT").only(secondArea()),
    go("AAAALight2", "LIGHT2").only(tama(8, 0)),
    go("AAAALight3", "LIGHT3").playing(&M::push1),
    go("AAAALightpass", "LIGHTPASS").only(secondArea()).orOpen(lock(12), "LIGHTPASSOPEN"),
    go("AAAAYazi", "YAZI"),
    go("AAAAYazipass", "YAZIPASS").only(secondArea()),
    go("AAAAYazipassopen", "YAZIPASSOPEN"),
    go("AAAAOrbpass", "ORBPASS").only(secondArea()).orOpen(lock(14), "ORBPASSOPEN"),
    door("AAAAAGoraku").only(flag("key2_In")).playing(&M::door_Oto).tappedOn("MIGI2"),
    go("AAAAAGoraku1", "GORAKU1"),
    go("AAAAAGoraku2", "GORAKU2"),
    go("AAAAABiri", "BIRI"),
    go("AAAAABiriup", "BIRIUP"),
    go("AAAAADatu", "DATU"),
    go("AAAAADatu1", "DATU1"),
    go("AAAAADatu2", "DATU2"),
    go("AAAAAGe", "GE"),
    go("AAAAAGe2", "GE2").only(item(25, 0)).playing(&M::Ki_Oto),
    go("AAAAAGe3", "GE3"),
    go("AAAAAChess", "CHESS"),
    go("AAAAAGdesk", "GDESK"),
    go("AAAAAGnidan", "GNIDAN"),
    go("AAAAADatupass", "DATUPASS").orOpen(lock(15), "DATUPASSOPEN").playing(&M::Husuma_Oto, true),
    go("AAAAAKibako", "KIBAKO"),
    go("AAAAAKibakoopen", "KIBAKOOPEN").playing(&M::Ki_Oto),
    go("AAAAAKibakoopen2", "KIBAKOOPEN2").playing(&M::Zabuton_Oto),
    go("AAAAAKibakohimo", "KIBAKOHIMO"),
    go("AAAAAGkami", "GKAMI"),
    go("AAAAAGnaga", "GNAGA"),
    go("AAAAALamp", "LAMP").orOpen(lock(16), "LAMPOPEN"),
    go("AAAAAGhana", "GHANA"),
    go("AAAAASutopass", "SUTOPASS").orOpen(lock(17), "SUTOPASSOPEN").playing(&M::Husuma_Oto, true),
    go("AAAAAOnpupass", "ONPUPASS").orOpen(lock(18), "ONPUPASSOPEN"),
    go("AAAAAOnpupassup", "ONPUPASSUP"),
    go("AAAAAHasigo", "HASIGO"),
    go("AAAAAHasigo2", "HASIGO2").playing(&M::Ki_Oto),
    // The ladder is climbed with the hammer-mended rung: item 25 held in slot 5.
    go("AAAAAHasigo3", "HASIGO3").only(item(25)).only(slot(5)),
    door("AAAAAHasigoue").playing(&M::Kisimi_Oto).tappedOn("HIDARI"),
    go("AAAAABiripass", "BIRIPASS").orOpen(lock(19), "BIRIPASSOPEN"),
    go("AAAAALastpass", "LASTPASS").only(lock(20, 0)),
    go("AAAAALastpassopen", "LASTPASSOPEN"),
    go("AAAAATuboup", "TUBOUP"),
    go("AAAAABookopen", "BOOKOPEN").only(item(30)).playing(&M::Kami_Oto),
    go("AAAAABookopen1", "BOOKOPEN1"),
    go("AAAAABookopen2", "BOOKOPEN2"),
    go("AAAAAYukae", "YUKAE").only(secondArea()),
    go("AAAAAYukae2", "YUKAE2"),
    };
    return rows;
}

const engine::Step<MoveManager> kSitatana{"SITATANA"};

}  // namespace

std::span<const Hotspot> hotspots() { return table(); }

void tapHotspot(MoveManager& m, const Hotspot& row) {
    const ItemManager& items = *m.conect2;
    for (const auto& when : row.when)
        if (when && !holds(*when, m, items)) return;  // closed: no view, no sound, nothing
    const bool open = row.open && holds(*row.open, m, items);
    const std::string_view view = open ? row.openView : row.view;
    if (row.sound && (open || !row.soundWithOpenOnly)) m.audioSource->playOneShot(m.*row.sound);
    if (view == kThroughDoor) {
        startDoorFade(m);  // the view switches at the fade's darkest step
    } else {
        m.wallNo = std::string(view);
    }
    m.Display();
}

void describePeek(engine::Describe<MoveManager>& d) {
    d.handler("AAASitaopen", std::function<void(M&)>([](M& m) {
        m.Sitatana_Go->setActive(true);
        m.invoke(kSitatana, 0.2);
        m.audioSource->playOneShot(m.Ki_Oto);
    }));
    d.step("SITATANA", std::function<void(M&)>([](M& m) { m.Sitatana_Go->setActive(false); }));
}

}  // namespace game
