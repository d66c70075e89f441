// How the game moves between views, as the house design relies on it: each hotspot handler's
// target views, each view's parent for the back button, and the doors. Kept beside the test (and
// not read from the design it checks) until the navigation code holds these tables itself.
// Tests (tests/content).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace house_check {

// Hotspot handler -> the views it shows (two where a flag chooses between a closed and an open
// view; none for the peek and for the two door handlers that only start a fade).
inline const std::map<std::string, std::vector<std::string>> kHotspotTargets = {
    {"AAAT", {"1_2"}},
    {"AAAT2", {"1_3"}},
    {"AAOku", {"OKU"}},
    {"AAMigi", {"MIGI"}},
    {"AAMigi2", {"MIGI2"}},
    {"AAHidari", {"HIDARI"}},
    {"AASofa1", {"SOFA1"}},
    {"AASofa2", {"SOFA2"}},
    {"AAKusi1", {"KUSI1"}},
    {"AAKusi2", {"KUSI2"}},
    {"AAKusi3", {"KUSI3"}},
    {"AAKusi4", {"KUSI4"}},
    {"AARoku", {"ROKU"}},
    {"AAARoku1", {"ROKU1"}},
    {"AAARoku2", {"ROKU2"}},
    {"AAARoku3", {"ROKU3"}},
    {"AAARoku4", {"ROKU4"}},
    {"AAARoku5", {"ROKU5"}},
    {"AAARoku6", {"ROKU6"}},
    {"AAATukue", {"TUKUE"}},
    {"AAAWine", {"WINE"}},
    {"AAAKami", {"KAMI"}},
    {"AAASandan", {"SANDAN"}},
    {"AAATubo", {"TUBO"}},
    {"AAACoffee", {"COFFEE"}},
    {"AAACoffee1", {"COFFEE1"}},
    {"AAACoffee2", {"COFFEE2"}},
    {"AAACoffee3", {"COFFEE3"}},
    {"AANagatana", {"NAGATANA"}},
    {"AACfpass", {"CFPASSOPEN", "CFPASS"}},
    {"AACfpassup", {"CFPASSUP"}},
    {"AAMake", {"MAKEOPEN", "MAKE"}},
    {"AAAPlant", {"PLANT"}},
    {"AAACoinnezi", {"COINNEZI"}},
    {"AAASita", {"SITAOPEN", "SITA"}},
    {"AAASitaopen", {}},
    {"AAAWineue", {"WINEUE"}},
    {"AAAWinepass", {"UEOPEN", "WINEPASS"}},
    {"AAAE", {"EOPEN", "E"}},
    {"AAABook", {"BOOK"}},
    {"AAAKusipass", {"KUSIPASSOPEN", "KUSIPASS"}},
    {"AAAKusipassup", {"KUSIPASSUP"}},
    {"AAABookpass", {"NAKAOPEN", "BOOKPASS"}},
    {"AAACoinpass", {"COINPASS"}},
    {"AAAHana", {"HANA"}},
    {"AAATV", {"TV"}},
    {"AAAAHuro", {"HURO"}},
    {"AAAAHmigi", {"HMIGI"}},
    {"AAAASw", {"SW"}},
    {"AAAASw1", {"SW1"}},
    {"AAAASw2", {"SW2"}},
    {"AAAASw3", {"SW3"}},
    {"AAAASw4", {"SW4"}},
    {"AAAASw5", {"SW5"}},
    {"AAAAHtana", {"HTANA"}},
    {"AAAATaoru", {"TAORU"}},
    {"AAAAPlz", {"PLZ"}},
    {"AAAAPl", {"PL"}},
    {"AAAAPlana", {"PLANA"}},
    {"AAAASwpass", {"SWPASSOPEN", "SWPASS"}},
    {"AAAASdoor", {"SDOOR"}},
    {"AAAASdoorpass", {"SDOORPASS"}},
    {"AAAASdooropen", {"SDOOROPEN"}},
    {"AAAAStaoru", {"STAORU"}},
    {"AAAASe", {"SE"}},
    {"AAAASenezi", {"SENEZI"}},
    {"AAAAStaorupass", {"STAORUPASSOPEN", "STAORUPASS"}},
    {"AAAAMakipass", {"MAKIPASSOPEN", "MAKIPASS"}},
    {"AAAAMakipassup", {"MAKIPASSUP"}},
    {"AAAALight", {"LIGHT"}},
    {"AAAALight2", {"LIGHT2"}},
    {"AAAALight3", {"LIGHT3"}},
    {"AAAALightpass", {"LIGHTPASSOPEN", "LIGHTPASS"}},
    {"AAAAYazi", {"YAZI"}},
    {"AAAAYazipass", {"YAZIPASS"}},
    {"AAAAYazipassopen", {"YAZIPASSOPEN"}},
    {"AAAAOrbpass", {"ORBPASSOPEN", "ORBPASS"}},
    {"AAAAAGoraku", {}},
    {"AAAAAGoraku1", {"GORAKU1"}},
    {"AAAAAGoraku2", {"GORAKU2"}},
    {"AAAAABiri", {"BIRI"}},
    {"AAAAABiriup", {"BIRIUP"}},
    {"AAAAADatu", {"DATU"}},
    {"AAAAADatu1", {"DATU1"}},
    {"AAAAADatu2", {"DATU2"}},
    {"AAAAAGe", {"GE"}},
    {"AAAAAGe2", {"GE2"}},
    {"AAAAAGe3", {"GE3"}},
    {"AAAAAChess", {"CHESS"}},
    {"AAAAAGdesk", {"GDESK"}},
    {"AAAAAGnidan", {"GNIDAN"}},
    {"AAAAADatupass", {"DATUPASSOPEN", "DATUPASS"}},
    {"AAAAAKibako", {"KIBAKO"}},
    {"AAAAAKibakoopen", {"KIBAKOOPEN"}},
    {"AAAAAKibakoopen2", {"KIBAKOOPEN2"}},
    {"AAAAAKibakohimo", {"KIBAKOHIMO"}},
    {"AAAAAGkami", {"GKAMI"}},
    {"AAAAAGnaga", {"GNAGA"}},
    {"AAAAALamp", {"LAMPOPEN", "LAMP"}},
    {"AAAAAGhana", {"GHANA"}},
    {"AAAAASutopass", {"SUTOPASSOPEN", "SUTOPASS"}},
    {"AAAAAOnpupass", {"ONPUPASSOPEN", "ONPUPASS"}},
    {"AAAAAOnpupassup", {"ONPUPASSUP"}},
    {"AAAAAHasigo", {"HASIGO"}},
    {"AAAAAHasigo2", {"HASIGO2"}},
    {"AAAAAHasigo3", {"HASIGO3"}},
    {"AAAAAHasigoue", {}},
    {"AAAAABiripass", {"BIRIPASSOPEN", "BIRIPASS"}},
    {"AAAAALastpass", {"LASTPASS"}},
    {"AAAAALastpassopen", {"LASTPASSOPEN"}},
    {"AAAAATuboup", {"TUBOUP"}},
    {"AAAAABookopen", {"BOOKOPEN"}},
    {"AAAAABookopen1", {"BOOKOPEN1"}},
    {"AAAAABookopen2", {"BOOKOPEN2"}},
    {"AAAAAYukae", {"YUKAE"}},
    {"AAAAAYukae2", {"YUKAE2"}}
};

// Parent view -> the views whose back button leads to it. "HASIGO3" has two parents, chosen by
// whether the ladder is mended.
inline const std::vector<std::pair<std::string, std::vector<std::string>>> kBackGraph = {
    {"MAE", {"USIRO", "OKU", "MIGI", "HIDARI"}},
    {"USIRO", {"MAE", "LASTPASS", "LASTPASSOPEN"}},
    {"OKU", {"SOFA1", "TUKUE", "TV"}},
    {"MIGI", {"MIGI2", "SOFA2", "NAGATANA"}},
    {"MIGI2", {"SANDAN"}},
    {"HIDARI", {"ROKU", "E", "EOPEN", "COINPASS", "HASIGO", "HASIGO3"}},
    {"SOFA1", {"KUSI1", "KUSI2"}},
    {"SOFA2", {"KUSI3", "KUSI4", "COFFEE", "MAKE", "MAKEOPEN"}},
    {"ROKU", {"ROKU1", "ROKU2", "ROKU3", "ROKU4", "ROKU5", "ROKU6"}},
    {"TUKUE", {"WINE", "KAMI"}},
    {"WINE", {"WINEUE"}},
    {"SANDAN", {"TUBO", "PLANT", "SITAOPEN", "SITA", "WINEPASS", "UEOPEN", "BOOKPASS", "NAKAOPEN"}},
    {"TUBO", {"TUBOUP"}},
    {"COFFEE", {"COFFEE1", "COFFEE2", "COFFEE3"}},
    {"NAGATANA", {"CFPASS", "CFPASSOPEN", "HANA"}},
    {"CFPASS", {"CFPASSUP"}},
    {"PLANT", {"COINNEZI"}},
    {"EOPEN", {"BOOK", "KUSIPASS", "KUSIPASSOPEN"}},
    {"BOOK", {"BOOKOPEN"}},
    {"BOOKOPEN", {"BOOKOPEN1", "BOOKOPEN2"}},
    {"KUSIPASS", {"KUSIPASSUP"}},
    {"HURO", {"HMIGI", "PLZ", "YAZIPASS"}},
    {"HMIGI", {"HTANA", "SW", "SDOOR"}},
    {"HTANA", {"TAORU", "SWPASS", "SWPASSOPEN", "STAORUPASS", "STAORUPASSOPEN"}},
    {"SW", {"SW1", "SW2", "SW3", "SW4", "SW5"}},
    {"PLZ", {"PL", "LIGHTPASS", "LIGHTPASSOPEN"}},
    {"PL", {"PLANA"}},
    {"SDOOR", {"SDOORPASS", "SDOOROPEN"}},
    {"SAUNA", {"STAORU", "SE", "MAKIPASS", "MAKIPASSOPEN", "LIGHT", "YAZI", "ORBPASS", "ORBPASSOPEN", "YUKAE", "YUKAE2"}},
    {"SE", {"SENEZI"}},
    {"MAKIPASS", {"MAKIPASSUP"}},
    {"LIGHT", {"LIGHT2", "LIGHT3"}},
    {"YAZIPASS", {"YAZIPASSOPEN"}},
    {"GORAKU", {"GORAKU1", "GORAKU2", "BIRI"}},
    {"GORAKU1", {"DATU", "GE", "GE2", "GDESK", "GNAGA"}},
    {"GORAKU2", {"CHESS", "GNIDAN"}},
    {"BIRI", {"BIRIUP"}},
    {"DATU", {"DATU1", "DATU2"}},
    {"GE", {"GE3"}},
    {"GDESK", {"GKAMI", "KIBAKO", "KIBAKOOPEN"}},
    {"KIBAKO", {"KIBAKOHIMO"}},
    {"KIBAKOOPEN", {"KIBAKOOPEN2"}},
    {"GNIDAN", {"DATUPASS", "DATUPASSOPEN", "SUTOPASS", "SUTOPASSOPEN", "ONPUPASS", "ONPUPASSOPEN"}},
    {"ONPUPASS", {"ONPUPASSUP"}},
    {"GNAGA", {"LAMP", "GHANA", "LAMPOPEN"}},
    {"HASIGO", {"HASIGO2", "HASIGO3"}},
    {"HASIGOUE", {"BIRIPASS"}}
};

// Doors: a view, and the view the fade leads to from it (the back button on the door views, and
// the door hotspots on their near side).
inline const std::vector<std::pair<std::string, std::string>> kDoorPassages = {
    {"SDOOR", "SAUNA"}, {"SAUNA", "SDOOR"},       {"HIDARI", "HURO"},        {"HIDARI", "HASIGOUE"},
    {"HURO", "HIDARI"}, {"GORAKU", "MIGI2"},      {"MIGI2", "GORAKU"},       {"HASIGOUE", "HIDARI"},
    {"BIRIPASSOPEN", "HIDARI"}};

// The door handlers and the view each must be tapped on.
inline const std::map<std::string, std::string> kDoorHandlers = {
    {"AAACoinpass", "HIDARI"}, {"AAAASdoorpass", "SDOOR"}, {"AAAAAGoraku", "MIGI2"}, {"AAAAAHasigoue", "HIDARI"}};

// Lock N's unlock handler shows this view.
inline const std::vector<std::string> kOpenViews = {
    "",           "CFPASSOPEN",     "MAKEOPEN",     "UEOPEN",        "EOPEN",        "KUSIPASSOPEN", "NAKAOPEN",
    "HIDARI",     "SWPASSOPEN",     "SDOOR",        "STAORUPASSOPEN", "MAKIPASSOPEN", "LIGHTPASSOPEN", "YAZIPASS",
    "ORBPASSOPEN", "DATUPASSOPEN",  "LAMPOPEN",     "SUTOPASSOPEN",  "ONPUPASSOPEN", "BIRIPASSOPEN", "USIRO"};

// True when `view` has a parent in the back graph (the five door views have none).
inline bool parentOf(const std::string& view) {
    for (const auto& [parent, children] : kBackGraph)
        for (const auto& child : children)
            if (child == view) return true;
    return false;
}

inline std::string unlockHandler(int lock) {
    const char* prefix = lock <= 3 ? "AButton_Pass_Open" : lock <= 8 ? "AAAButton_Pass_Open" : "AAAAButton_Pass_Open";
    return prefix + std::to_string(lock);
}

}  // namespace house_check
