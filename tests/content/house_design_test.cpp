// The house design (content/house/placements.json) against the game's own tables and against the
// game scene built from it: every view once, every item lying on one view and picked up by its own
// handler, every handler the player needs placed, nothing placed twice or out of its picture, and
// the scene holding exactly what the design places. Tests (tests/content).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "content/game_navigation.h"
#include "game/export_json.h"
#include "game/register.h"
#include "views/view_atlas.h"

namespace {

using Json = testing_support::JsonView;

// A content file, read once and kept for the run.
Json readJson(const std::string& relative) {
    static std::map<std::string, std::unique_ptr<testing_support::JsonFile>> files;
    auto& file = files[relative];
    if (!file) file = testing_support::JsonFile::read(std::string(ESCAPE_CONTENT_DIR) + "/" + relative);
    return file->root();
}

// Parsed once and shared by all tests as a constant. Reading an absent key with [] on a constant
// Json is undefined, so a field that may be missing needs value() or contains().
const Json& design() {
    static const Json d = readJson("house/placements.json");
    return d;
}

// One placed control with the name of its view, which the design keeps a level higher. A control
// without "calls" yields an empty list, meaning that it takes no taps.
struct Control {
    std::string view;
    Json json;
    std::string object() const { return json["object"]; }
    std::vector<std::string> calls() const { return json.value("calls", std::vector<std::string>{}); }
};

std::vector<Control> controls() {
    std::vector<Control> out;
    for (const Json& v : design()["views"].entries())
        for (const Json& c : v["controls"].entries()) out.push_back({v["name"], c});
    return out;
}

bool isAtlasView(const std::string& name) { return game::findView(name).has_value(); }

// The handlers a player must be able to reach through some control, as the game defines them
// (kept here, not read from the design it checks).
std::set<std::string> requiredHandlers() {
    // Handlers are collected as "Class.Handler", the same form the design uses in its calls, so
    // the two can be compared as plain strings.
    std::set<std::string> r;
    const char* hotspots[] = {
        "AAAT", "AAAT2", "AAOku", "AAMigi", "AAMigi2", "AAHidari", "AASofa1", "AASofa2", "AAKusi1", "AAKusi2",
        "AAKusi3", "AAKusi4", "AARoku", "AAARoku1", "AAARoku2", "AAARoku3", "AAARoku4", "AAARoku5", "AAARoku6",
        "AAATukue", "AAAWine", "AAAKami", "AAASandan", "AAATubo", "AAACoffee", "AAACoffee1", "AAACoffee2",
        "AAACoffee3", "AANagatana", "AACfpass", "AACfpassup", "AAMake", "AAAPlant", "AAACoinnezi", "AAASita",
        "AAASitaopen", "AAAWineue", "AAAWinepass", "AAAE", "AAABook", "AAAKusipass", "AAAKusipassup",
        "AAABookpass", "AAACoinpass", "AAAHana", "AAATV", "AAAAHuro", "AAAAHmigi", "AAAASw", "AAAASw1", "AAAASw2",
        "AAAASw3", "AAAASw4", "AAAASw5", "AAAAHtana", "AAAATaoru", "AAAAPlz", "AAAAPl", "AAAAPlana", "AAAASwpass",
        "AAAASdoor", "AAAASdoorpass", "AAAASdooropen", "AAAAStaoru", "AAAASe", "AAAASenezi", "AAAAStaorupass",
        "AAAAMakipass", "AAAAMakipassup", "AAAALight", "AAAALight2", "AAAALight3", "AAAALightpass", "AAAAYazi",
        "AAAAYazipass", "AAAAYazipassopen", "AAAAOrbpass", "AAAAAGoraku", "AAAAAGoraku1", "AAAAAGoraku2",
        "AAAAABiri", "AAAAABiriup", "AAAAADatu", "AAAAADatu1", "AAAAADatu2", "AAAAAGe", "AAAAAGe2", "AAAAAGe3",
        "AAAAAChess", "AAAAAGdesk", "AAAAAGnidan", "AAAAADatupass", "AAAAAKibako", "AAAAAKibakoopen",
        "AAAAAKibakoopen2", "AAAAAKibakohimo", "AAAAAGkami", "AAAAAGnaga", "AAAAALamp", "AAAAAGhana",
        "AAAAASutopass", "AAAAAOnpupass", "AAAAAOnpupassup", "AAAAAHasigo", "AAAAAHasigo2", "AAAAAHasigo3",
        "AAAAAHasigoue", "AAAAABiripass", "AAAAALastpass", "AAAAALastpassopen", "AAAAATuboup", "AAAAABookopen",
        "AAAAABookopen1", "AAAAABookopen2", "AAAAAYukae", "AAAAAYukae2"};
    for (const char* h : hotspots) r.insert(std::string("MoveManager.") + h);
    const char* uses[] = {"AADen_ari",  "AADenti_ari", "AAHana_ari",    "AAKami_ari", "AAKey2_ari", "AAKumi_ari",
                          "AALast_ari", "AATonkati",   "AATubo_ari",    "AAna_ari",   "AHimo_ari",  "AKesi_ari",
                          "AKey_ari",   "AMilk_ari",   "ACoinnezi_ari", "ANezi_ari",  "AWine_ari"};
    for (const char* h : uses) r.insert(std::string("ItemManager.") + h);
    // This gives 43 names: items 9 and 18 have no pickup on a view, and their handlers stand in
    // kNeverBound instead.
    for (int n = 1; n <= 45; ++n)
        if (n != 9 && n != 18) r.insert("ItemManager.Push_Item" + std::to_string(n) + "Get");
    for (int k = 1; k <= 10; ++k) r.insert("ItemManager.PushItem" + std::to_string(k) + "sentaku");
    for (const char* h : {"Push_About_Item", "Push_About_Item_End", "Push_About_Item_Change"})
        r.insert(std::string("ItemManager.") + h);
    for (const char* h : {"PushButtonBack", "AAABack2", "AAATV_ON", "AAMake_Hand_Ue", "AAMake_Hand_Sita",
                          "AApushButton_Door", "AAPush_Book1_1", "AAPush_Book1_2", "AAPush_Review", "AAPush_Another",
                          "AAAAMenu_open", "AAAAMenu_close", "AAAABGM_ONOFF", "AAAAKouryaku_Check",
                          "AAAAKouryaku_Miru", "AAAAKouryaku_Minai", "AAAAKouryaku_Close", "AAAAKouryakuPage1",
                          "AAAAKouryakuPage2", "AAAAOmkCheck", "AAAAOmkMiss", "AAAAShort1", "AAAAShort2",
                          "AAAAShort3", "AAAAShort4", "AAAAShortOk", "AAAAShortModori"})
        r.insert(std::string("MoveManager.") + h);
    // The unlock handlers change prefix with the lock number: one A up to lock 3, three from 4 to
    // 8 and four from 9 to 20. Lock 2 is left out here because its handler must not be bound to a
    // control.
    r.insert("MoveManager.AButton_Pass_Open1");
    r.insert("MoveManager.AButton_Pass_Open3");
    for (int n = 4; n <= 8; ++n) r.insert("MoveManager.AAAButton_Pass_Open" + std::to_string(n));
    for (int n = 9; n <= 20; ++n) r.insert("MoveManager.AAAAButton_Pass_Open" + std::to_string(n));
    return r;
}

// Steps and calls the game makes by itself; a control bound to one would let a player skip a
// puzzle or reset the game.
const std::set<std::string> kNeverBound = {
    "MoveManager.All",           "ItemManager.All",          "MoveManager.AAAAKouryaku_Open",
    "MoveManager.AAAAOmkPlay",   "MoveManager.AAAAShortCheck", "MoveManager.CLEAR_Display",
    "MoveManager.congratulation", "MoveManager.OPENURL",      "ButtonPassManager.Candle_Miss",
    "ButtonPassManager.Osikomi1_Miss", "ButtonPassManager.Osikomi2_Miss", "ItemManager.Flame_Display",
    "ItemManager.Push_Item9Get", "ItemManager.Push_Item18Get", "MoveManager.AButton_Pass_Open2"};

TEST(HouseDesign, HoldsEveryViewOnceAndNothingElse) {
    std::multiset<std::string> names;
    for (const Json& v : design()["views"].entries()) names.insert(v["name"].get<std::string>());
    std::set<std::string> expected = {"1_2", "1_3", "HUD"};
    for (const auto& cell : game::viewCells()) expected.insert(std::string(cell.name));
    for (const auto& name : expected) EXPECT_EQ(names.count(name), 1u) << name;
    for (const auto& name : names) EXPECT_TRUE(expected.count(name)) << "not a view of the game: " << name;
}

TEST(HouseDesign, EveryControlLiesInsideItsPictureWithAName) {
    std::set<std::string> seen;
    for (const Control& c : controls()) {
        const Json& r = c.json["rect"];
        // The test stops here on a malformed rect, because the four numbers are read without
        // further checks.
        ASSERT_TRUE(r.is_array() && r.size() == 4) << c.view << " " << c.object();
        float cx = r[0], cy = r[1], w = r[2], h = r[3];
        // A rect is centre x, centre y, width and height, measured from the middle of the picture.
        // The HUD is 720 by 1280 and a view 700 by 600, so in a view a centre at x 300 with width
        // 100 ends at 350 and just fits.
        float halfW = c.view == "HUD" ? 360 : 350, halfH = c.view == "HUD" ? 640 : 300;
        EXPECT_TRUE(w > 0 && h > 0) << c.view << " " << c.object();
        EXPECT_TRUE(cx - w / 2 >= -halfW && cx + w / 2 <= halfW && cy - h / 2 >= -halfH && cy + h / 2 <= halfH)
            << c.object() << " leaves the picture of " << c.view;
        // Names must be unique over the whole design, not just within a view, because the tests
        // against the scene look objects up by name alone.
        EXPECT_TRUE(seen.insert(c.object()).second) << c.object() << " placed twice";
        for (const auto& call : c.calls()) {
            static const std::regex shape("(MoveManager|ItemManager|ButtonPassManager|AdmobReward|AdmobReward2)\\.\\w+");
            EXPECT_TRUE(std::regex_match(call, shape)) << c.object() << " calls " << call;
        }
    }
}

// Every control a player presses, as the scene draws it (its size times the scales of the panels
// it lies in), is at least 88 canvas units each way: 44 CSS pixels on a 360-pixel-wide phone. The
// hidden shortcut corners (`exempt`) are a tester's, not a player's.
float entry(const Json& list, int i) { return list[i].is_null() ? 0.0f : list[i].get<float>(); }

// A top-level object of a scene as the screen has it, with the origin and scale it stands at:
// each layout group opened into what it holds, placed as `layout` places it on a canvas of
// `canvas` (the file's own arrangement, the groups at the centre unscaled, without one).
struct Root {
    Json json;
    float x = 0, y = 0, scale = 1;
    bool grouped = false;  // in a group, which hides what lies off the 720 x 1280 canvas round its origin
};
std::vector<Root> screenRoots(const Json& scene, const Json& layout = Json(), std::pair<float, float> canvas = {720, 1280}) {
    std::map<std::string, Root> groups;
    if (!layout.is_null())
        for (const Json& place : layout["places"].entries()) {
            if (place.contains("parent_at")) continue;  // nested: what it holds is checked where it is parked
            Root at;
            const float ax = place.contains("at") ? entry(place["at"], 0) : 0.5f;
            const float ay = place.contains("at") ? entry(place["at"], 1) : 0.5f;
            at.x = (ax - 0.5f) * canvas.first + entry(place["pos"], 0);
            at.y = (0.5f - ay) * canvas.second + entry(place["pos"], 1);
            at.scale = place.value("scale", 1.0f);
            groups[place["object"]] = at;
        }
    std::set<std::string> grouped;
    for (const Json& l : scene["layouts"].entries())
        for (const Json& place : l["places"].entries()) grouped.insert(place["object"]);
    std::vector<Root> out;
    for (const Json& root : scene["objects"].entries()) {
        std::string name = root.value("name", "");
        if (!grouped.count(name)) {
            out.push_back({root});
            continue;
        }
        Root at = groups.count(name) ? groups[name] : Root{};
        for (const Json& child : root["children"].entries()) out.push_back({child, at.x, at.y, at.scale, true});
    }
    return out;
}

// The canvas a layout has on a screen of `aspect` (width over height), as the engine grows it.
std::pair<float, float> layoutCanvas(const Json& layout, float aspect) {
    float w = entry(layout["canvas"], 0), h = entry(layout["canvas"], 1);
    aspect = std::clamp(aspect, entry(layout["aspect"], 0), entry(layout["aspect"], 1));
    if (aspect >= w / h) return {std::round(h * aspect), h};
    return {w, std::round(w / aspect)};
}

std::vector<std::string> smallControls(const Json& scene, const std::set<std::string>& exempt, const Json& layout = Json()) {
    std::vector<std::string> faults;
    std::function<void(const Json&, float)> walk = [&](const Json& o, float outer) {
        float scale = outer * o.value("scale", 1.0f);
        std::string name = o.value("name", "");
        if (o.contains("button") && !exempt.count(name)) {
            Json size = o["size"];
            float w = size.is_null() ? 0 : size[0].get<float>() * scale, h = size.is_null() ? 0 : size[1].get<float>() * scale;
            if (std::min(w, h) < 88)
                faults.push_back(name + " (" + std::to_string(int(w)) + " x " + std::to_string(int(h)) + ")");
        }
        for (const Json& child : o["children"].entries()) walk(child, scale);
    };
    for (const Root& root : screenRoots(scene, layout)) walk(root.json, root.scale);
    return faults;
}

std::set<std::string> hiddenControls() {
    std::set<std::string> names;
    for (const Control& c : controls())
        if (c.json.value("hidden", false)) names.insert(c.object());
    return names;
}

TEST(HouseAgainstScene, EveryControlAPlayerPressesIsAFingerWideAsDrawn) {
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // name and size of each control that is too small.
    for (const char* scene : {"GameScene", "TitleScene"})
        EXPECT_EQ(smallControls(readJson(std::string("scenes/") + scene + ".json"), hiddenControls()),
                  std::vector<std::string>{})
            << scene;
}

TEST(HouseAgainstScene, TheFingerCheckCatchesAPlantedSmallControl) {
    using Made = game::Json;  // a scene written out for the check to read
    struct Case {
        const char* name;
        Made object;
        bool fault;
    };
    auto panel = [](float scale, Made child) {
        return Made{{"name", "Panel"}, {"scale", scale}, {"children", Made::array({child})}};
    };
    const Made slot = {{"name", "Slot"}, {"size", {66, 66}}, {"button", {"x"}}};
    const Case cases[] = {
        {"a finger-sized button", {{"name", "B"}, {"size", {88, 120}}, {"button", {"x"}}}, false},
        {"a button one way too thin", {{"name", "B"}, {"size", {300, 80}}, {"button", {"x"}}}, true},
        {"a small slot in a panel drawn large enough", panel(1.4f, slot), false},
        {"the same slot in a panel drawn too small", panel(1.2f, slot), true},
        {"a large button in a panel drawn at half size",
         panel(0.5f, {{"name", "B"}, {"size", {150, 150}}, {"button", {"x"}}}), true},
        {"scales multiply: 66 x 2 x 0.6", panel(2.0f, panel(0.6f, slot)), true},
        {"scales multiply: 66 x 0.5 x 2.8", panel(0.5f, panel(2.8f, slot)), false},
        {"a hidden shortcut corner", {{"name", "Corner"}, {"size", {60, 60}}, {"button", {"x"}}}, false},
        {"a picture that takes no presses", {{"name", "Flame"}, {"size", {10, 10}}}, false},
    };
    for (const Case& c : cases) {
        testing_support::JsonFile scene(Made{{"objects", Made::array({c.object})}}.dump());
        EXPECT_EQ(!smallControls(scene.root(), {"Corner"}).empty(), c.fault) << c.name;
    }
}

TEST(HouseDesign, NoTwoControlsThatTakeTapsOverlap) {
    // Controls are grouped by view and panel, and only members of the same group are compared; a
    // button on a panel may lie over one of the view beneath. Controls without calls are left out,
    // as they take no taps.
    std::map<std::string, std::vector<Control>> tappable;
    for (const Control& c : controls())
        if (!c.calls().empty()) tappable[c.view + "/" + c.json.value("panel", "")].push_back(c);
    for (const auto& [place, list] : tappable)
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const Control &a = list[i], &b = list[j];
                // A control declared to lie inside the other one is meant to overlap it.
                if (a.json.value("inside", "") == b.object() || b.json.value("inside", "") == a.object()) continue;
                const Json &ra = a.json["rect"], &rb = b.json["rect"];
                // Two rects are apart when, on either axis, twice the distance of their centres is
                // at least the sum of their sizes. With widths of 100, centres 100 apart give 200
                // against 200 and merely touch, which is allowed; 99 apart overlap unless the
                // vertical distance separates them.
                bool apart = std::abs(float(ra[0]) - float(rb[0])) * 2 >= float(ra[2]) + float(rb[2]) ||
                             std::abs(float(ra[1]) - float(rb[1])) * 2 >= float(ra[3]) + float(rb[3]);
                EXPECT_TRUE(apart) << a.object() << " and " << b.object() << " overlap on " << place;
            }
}

TEST(HouseDesign, EachItemLiesOnOneViewAndIsPickedUpByItsOwnHandler) {
    std::map<std::string, std::string> pickupView;
    for (const Control& c : controls()) {
        if (c.json["kind"] != "pickup") continue;
        std::smatch m;
        std::string name = c.object();
        ASSERT_TRUE(std::regex_match(name, m, std::regex("Item(\\d+)_Ari(2?)"))) << name;
        EXPECT_EQ(c.calls(), std::vector<std::string>{"ItemManager.Push_Item" + m[1].str() + "Get"}) << name;
        pickupView[name] = c.view;
    }
    ASSERT_EQ(design()["items"].size(), 45u);
    for (const Json& item : design()["items"].entries()) {
        int n = item["number"];
        std::string pickup = "Item" + std::to_string(n) + "_Ari";
        EXPECT_EQ(item["pickup"], pickup);
        EXPECT_EQ(item["slot"], (n - 1) % 10 + 1) << "item " << n;
        if (n == 9 || n == 18) {
            EXPECT_TRUE(item["lies_on"].is_null()) << "item " << n << " only comes out of the close-up";
            EXPECT_EQ(pickupView.count(pickup), 0u) << "item " << n;
            continue;
        }
        ASSERT_TRUE(pickupView.count(pickup)) << pickup << " lies on no view";
        EXPECT_EQ(pickupView[pickup], item["lies_on"]) << pickup;
        if (item.contains("second_pickup")) {
            std::string second = item["second_pickup"];
            if (item["second_lies_on"].is_null()) {
                EXPECT_EQ(pickupView.count(second), 0u) << second;
            } else {
                EXPECT_EQ(pickupView[second], item["second_lies_on"]) << second;
            }
        }
    }
}

TEST(HouseDesign, EveryHandlerThePlayerNeedsIsPlacedAndNoInternalOneIs) {
    // Both lists are checked against the calls of all controls together, so it does not matter
    // which view a handler is placed on. A call found in neither list is let through here.
    std::set<std::string> placed;
    for (const Control& c : controls())
        for (const auto& call : c.calls()) placed.insert(call);
    for (const auto& h : requiredHandlers()) EXPECT_TRUE(placed.count(h)) << "no control calls " << h;
    for (const auto& h : kNeverBound) EXPECT_FALSE(placed.count(h)) << "a control calls " << h;
}

TEST(HouseDesign, LocksOpenWhereTheGameSendsThem) {
    ASSERT_EQ(design()["locks"].size(), 20u);
    std::set<std::string> views;
    for (const Json& v : design()["views"].entries()) views.insert(v["name"].get<std::string>());
    for (const Json& lock : design()["locks"].entries()) {
        int n = lock["number"];
        ASSERT_TRUE(n >= 1 && n <= 20);
        EXPECT_EQ(lock["open_view"], house_check::kOpenViews[std::size_t(n)]) << "lock " << n;
        EXPECT_TRUE(isAtlasView(lock["lock_view"])) << "lock " << n;
        // A clue is a view, or the close-up of an item ("item 15").
        std::string clue = lock["clue_view"];
        EXPECT_TRUE(views.count(clue) || std::regex_match(clue, std::regex("item ([1-9]|[1-3][0-9]|4[0-5])")))
            << "lock " << n << ": its clue is nowhere the player can look";
        EXPECT_FALSE(lock["clue"].get<std::string>().empty()) << "lock " << n;
    }
}

// Each hint page is found by its title and sketch, nudges first and tells the answer only below.
TEST(HouseDesign, HintPagesNudgeBeforeTheyTell) {
    const Json& pages = design()["hint_pages"];
    ASSERT_EQ(pages.size(), 25u);
    // The starting values are the opposite extremes, so the first page sets both.
    std::size_t shortest = SIZE_MAX, longest = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Json& page = pages[i];
        for (const char* part : {"title", "sketch", "nudge", "answer"})
            EXPECT_FALSE(page.value(part, std::string()).empty()) << "page " << i + 1 << " has no " << part;
        std::string nudge = page.value("nudge", std::string()), answer = page.value("answer", std::string());
        // Only the exact wording of the answer is looked for; a nudge that gives it away in other
        // words passes. An empty answer would be found in any nudge, so it fails here too.
        EXPECT_EQ(nudge.find(answer), std::string::npos) << "page " << i + 1 << " tells its answer in the nudge";
        std::size_t length = nudge.size() + answer.size();
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
    }
    // Balanced: no page crams several places into one while another says almost nothing.
    EXPECT_LE(longest, 3 * shortest) << "pages range from " << shortest << " to " << longest << " characters";
}

TEST(HouseDesign, TheHiddenShortcut) {
    std::set<int> targets;
    std::set<std::string> counters;
    for (const Json& s : design()["shortcuts"].entries()) {
        targets.insert(s["target"].get<int>());
        counters.insert(s["counter"].get<std::string>());
        bool found = false;
        for (const Control& c : controls())
            if (c.object() == s["object"] && c.view == s["view"]) {
                found = true;
                std::string n = s["counter"].get<std::string>().substr(8);  // "Short_In1" -> "1"
                EXPECT_EQ(c.calls(), std::vector<std::string>{"MoveManager.AAAAShort" + n});
            }
        EXPECT_TRUE(found) << s["object"];
    }
    EXPECT_EQ(counters, (std::set<std::string>{"Short_In1", "Short_In2", "Short_In3", "Short_In4"}));
    ASSERT_EQ(targets.size(), 1u) << "one common target";
    EXPECT_GE(*targets.begin(), 2) << "a single tap would open the panel by accident";
}

// --- getting around the house ---

// Where the back button leads from each view: its parent, or through its door for the door views.
std::map<std::string, std::set<std::string>> backMoves() {
    // Turns the graph round, from parent with children to view with parents. The value is a set
    // because a view can have more than one parent, as HASIGO3 has.
    std::map<std::string, std::set<std::string>> back;
    for (const auto& [parent, children] : house_check::kBackGraph)
        for (const auto& child : children) back[child].insert(parent);
    // On these three views the door is a hotspot and not the back button. Counting their passages
    // would give the back button exits it does not have and could hide a trap.
    for (const auto& [from, to] : house_check::kDoorPassages)
        if (from != "HIDARI" && from != "SDOOR" && from != "MIGI2") back[from].insert(to);  // the near sides are tapped
    return back;
}

// Where each view leads: its hotspots and unlock handlers as the design places them, the doors,
// and the back button. With every flag allowed: the closures are argued in the house document.
std::map<std::string, std::set<std::string>> moves() {
    // Starts from the back moves and adds an edge for each placed control that changes the view.
    // An edge says that a move exists, not that the player already holds what it needs.
    std::map<std::string, std::set<std::string>> next = backMoves();
    for (const Control& c : controls()) {
        for (const auto& call : c.calls()) {
            std::string handler = call.substr(call.find('.') + 1);
            if (auto t = house_check::kHotspotTargets.find(handler); t != house_check::kHotspotTargets.end())
                for (const auto& view : t->second) next[c.view].insert(view);
            // A door handler counts only on the view it belongs to; placed on another view it adds
            // no edge, so it cannot make a room look reachable.
            if (auto d = house_check::kDoorHandlers.find(handler); d != house_check::kDoorHandlers.end() && d->second == c.view)
                for (const auto& [from, to] : house_check::kDoorPassages)
                    if (from == c.view) next[c.view].insert(to);
            // An unlock handler leads from the view its control lies on to the open view of that
            // lock, whichever of the 20 locks it belongs to.
            for (int lock = 1; lock <= 20; ++lock)
                if (handler == house_check::unlockHandler(lock)) next[c.view].insert(house_check::kOpenViews[lock]);
        }
    }
    return next;
}

// Collects every view that can be reached from `start`, which is itself included even without any
// moves. A view is queued only when first inserted into `seen`, so loops between views come to an
// end.
std::set<std::string> reachableFrom(const std::string& start, const std::map<std::string, std::set<std::string>>& next) {
    std::set<std::string> seen{start};
    std::vector<std::string> todo{start};
    while (!todo.empty()) {
        std::string v = todo.back();
        todo.pop_back();
        if (auto it = next.find(v); it != next.end())
            for (const auto& w : it->second)
                if (seen.insert(w).second) todo.push_back(w);
    }
    return seen;
}

TEST(HouseDesign, EveryViewCanBeEnteredFromTheFrontOfTheHouse) {
    auto seen = reachableFrom("MAE", moves());
    for (const auto& cell : game::viewCells())
        EXPECT_TRUE(seen.count(std::string(cell.name))) << "no way into " << cell.name;
}

TEST(HouseDesign, TheBackButtonLeadsHomeFromEveryView) {
    // Only back moves are used here. With hotspots added, a view whose back button leads nowhere
    // could pass because something on it can be tapped.
    auto back = backMoves();
    for (const auto& cell : game::viewCells())
        EXPECT_TRUE(reachableFrom(std::string(cell.name), back).count("MAE")) << cell.name << " is a trap";
}

TEST(HouseDesign, EachHotspotSitsOnTheViewItsTargetGoesBackTo) {
    auto parents = backMoves();
    // Hotspots that open a view out of the tree's order, on purpose.
    const std::set<std::string> elsewhere = {"AAAAAKibakoopen", "AAAAALastpassopen", "AAASitaopen", "AAAT", "AAAT2"};
    for (const Control& c : controls())
        for (const auto& call : c.calls()) {
            std::string handler = call.substr(call.find('.') + 1);
            auto t = house_check::kHotspotTargets.find(handler);
            // Item, menu and unlock handlers are not in the hotspot table and drop out here.
            if (t == house_check::kHotspotTargets.end() || elsewhere.count(handler)) continue;
            for (const auto& target : t->second) {
                if (!house_check::parentOf(target)) continue;  // a door view: entered through its door
                // Any one parent is enough, so a view with two parents may be opened from either.
                // When a handler has both an open and a closed target, each of them is checked.
                EXPECT_TRUE(parents[target].count(c.view))
                    << handler << " on " << c.view << " opens " << target << ", whose back button leads elsewhere";
            }
        }
}

// --- the game scene against the design ---

struct SceneObject {
    // A copy of the object as the scene file has it. Its "pos" is relative to its parent, unlike x
    // and y below.
    Json json;
    std::string view;  // the view cell it lies in
    float x, y;        // its centre in that view's picture
};

// Every object under a view cell of the game scene, by name.
std::map<std::string, SceneObject> sceneObjectsInViews() {
    static const Json scene = readJson("scenes/GameScene.json");
    std::map<std::string, SceneObject> out;
    std::function<void(const Json&, const std::string&, float, float)> walk = [&](const Json& o, const std::string& view,
                                                                                  float x, float y) {
        for (const Json& child : o["children"].entries()) {
            float cx = x + child["pos"][0].get<float>(), cy = y + child["pos"][1].get<float>();
            out[child["name"]] = {child, view, cx, cy};
            walk(child, view, cx, cy);
        }
    };
    std::function<void(const Json&)> findCells = [&](const Json& o) {
        for (const Json& child : o["children"].entries()) {
            if (child["name"] == "move") {
                for (const Json& cell : child["children"].entries()) {
                    std::string name = cell["name"];
                    walk(cell, name == "BonusStage" ? "1_2" : name, 0, 0);
                }
            } else {
                findCells(child);
            }
        }
    };
    for (const Json& root : scene["objects"].entries()) findCells(root);
    return out;
}

bool handlerExists(const std::string& call) {
    auto dot = call.find('.');
    // The part before the dot is looked up as a registered class; an unknown one gives null, and
    // the result is then false without asking for the handler.
    const engine::ClassInfo* info = game::gameRegistry().find(call.substr(0, dot));
    return info && info->handler(call.substr(dot + 1));
}

TEST(HouseAgainstScene, TheSceneHoldsWhatTheDesignPlacesWhereItPlacesIt) {
    auto inScene = sceneObjectsInViews();
    for (const Control& c : controls()) {
        if (c.view == "HUD") continue;
        auto calls = c.calls();
        bool built = !calls.empty() && std::all_of(calls.begin(), calls.end(), handlerExists);
        bool mustBeThere = c.json["kind"] == "pickup" || c.json["kind"] == "flag" || built;
        auto it = inScene.find(c.object());
        if (!mustBeThere) continue;
        ASSERT_NE(it, inScene.end()) << c.object() << " of " << c.view << " is not in the scene";
        const SceneObject& o = it->second;
        bool bonus = c.view == "1_2" || c.view == "1_3";
        EXPECT_EQ(o.view, bonus ? "1_2" : c.view) << c.object();
        const Json& r = c.json["rect"];
        EXPECT_NEAR(o.x, r[0].get<float>(), 2) << c.object();
        EXPECT_NEAR(o.y, r[1].get<float>(), 2) << c.object();
        EXPECT_NEAR(o.json["size"][0].get<float>(), r[2].get<float>(), 2) << c.object();
        EXPECT_NEAR(o.json["size"][1].get<float>(), r[3].get<float>(), 2) << c.object();
        if (built) {
            EXPECT_EQ(o.json.value("button", std::vector<std::string>{}), calls) << c.object();
        }
        if (c.json["kind"] == "flag") {
            EXPECT_FALSE(o.json.value("active", true)) << c.object() << " shown before its flag";
        }
    }
}

TEST(HouseAgainstScene, NoButtonInAViewThatTheDesignDoesNotPlaceThere) {
    std::map<std::string, Control> byName;
    for (const Control& c : controls()) byName.emplace(c.object(), c);
    for (const auto& [name, o] : sceneObjectsInViews()) {
        if (!o.json.contains("button")) continue;
        auto it = byName.find(name);
        ASSERT_NE(it, byName.end()) << "the scene has a control the design does not know: " << name;
        EXPECT_EQ(o.json["button"].get<std::vector<std::string>>(), it->second.calls()) << name;
    }
}

// A control as a scene draws it: its rectangle on the canvas (centre and size, y up), its panels'
// positions and scales applied.
struct DrawnControl {
    std::string name;
    float x, y, w, h;
    bool ownActive;  // not hidden itself at the start (its panel may be)
};

bool overlap(const DrawnControl& a, const DrawnControl& b) {
    return std::abs(a.x - b.x) * 2 < a.w + b.w - 0.5f && std::abs(a.y - b.y) * 2 < a.h + b.h - 0.5f;
}

// Entry i of a list of numbers, 0 where the list or the entry is missing (an object's place).

// The controls of an object and everything in it, drawn on the canvas from `x, y` at `scale`.
void drawnControls(const Json& o, float x, float y, float scale, std::vector<DrawnControl>& out) {
    float cx = x + entry(o["pos"], 0) * scale, cy = y + entry(o["pos"], 1) * scale;
    float inner = scale * o.value("scale", 1.0f);
    if (o.contains("button"))
        out.push_back({o.value("name", ""), cx, cy, entry(o["size"], 0) * inner, entry(o["size"], 1) * inner,
                       o.value("active", true)});
    for (const Json& child : o["children"].entries()) drawnControls(child, cx, cy, inner, out);
}

// Pairs of controls a player can press on one screen that overlap, one line each. A screen is a
// view with the bar and the strip round it, or a panel that opens over the game (covering what lies
// under it), or the title. Two faces of one control at one place, one of them hidden at the start
// (music on and off), are shown one at a time.
std::vector<std::string> overlappingControls(const Json& scene, const Json& layout = Json(),
                                             std::pair<float, float> canvas = {720, 1280}) {
    std::vector<DrawnControl> around;
    std::vector<std::pair<std::string, std::vector<DrawnControl>>> screens;
    std::set<std::string> panels;
    for (const Root& placed : screenRoots(scene, layout, canvas)) {
        const Json& root = placed.json;
        // What its group hides (a panel parked beside the canvas its contents were laid out on) is
        // no control on any screen.
        auto drawnControls = [&](const Json& o, float x, float y, float scale, std::vector<DrawnControl>& out) {
            std::vector<DrawnControl> all;
            ::drawnControls(o, x, y, scale, all);
            for (const DrawnControl& c : all)
                if (!placed.grouped || (std::abs(c.x - placed.x) * 2 < c.w + 720 * placed.scale &&
                                        std::abs(c.y - placed.y) * 2 < c.h + 1280 * placed.scale))
                    out.push_back(c);
        };
        std::string name = root.value("name", "");
        if (name == "ViewWindow") {
            const float wx = placed.x + entry(root["pos"], 0) * placed.scale, wy = placed.y + entry(root["pos"], 1) * placed.scale;
            for (const Json& move : root["children"].entries())
                for (const Json& view : move["children"].entries()) {
                    // A view is shown in the window: its controls lie round the window's centre.
                    std::vector<DrawnControl> in;
                    for (const Json& control : view["children"].entries()) drawnControls(control, wx, wy, placed.scale, in);
                    screens.push_back({view.value("name", ""), in});
                }
        } else if (root.value("active", true)) {
            drawnControls(root, placed.x, placed.y, placed.scale, around);
        } else {
            std::vector<DrawnControl> in;
            drawnControls(root, placed.x, placed.y, placed.scale, in);
            if (!in.empty()) screens.push_back({name, in});
            panels.insert(name);
        }
    }
    std::vector<std::string> faults;
    screens.push_back({"", {}});  // the controls shown round every view, on their own (the title's)
    for (auto& [screen, own] : screens) {
        std::vector<DrawnControl> all = own;
        if (!panels.count(screen)) all.insert(all.end(), around.begin(), around.end());
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const DrawnControl &a = all[i], &b = all[j];
                bool faces = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.ownActive != b.ownActive;
                if (!faces && overlap(a, b))
                    faults.push_back(a.name + " and " + b.name + " overlap on " + (screen.empty() ? "the screen" : screen));
            }
    }
    return faults;
}

TEST(HouseAgainstScene, NoTwoControlsOnOneScreenOverlap) {
    for (const char* scene : {"GameScene", "TitleScene"})
        EXPECT_EQ(overlappingControls(readJson(std::string("scenes/") + scene + ".json")), std::vector<std::string>{})
            << scene;
}

TEST(HouseAgainstScene, TheOverlapCheckCatchesAPlantedOverlap) {
    struct Case {
        const char* name;
        std::string objects;  // the scene's objects, as JSON
        bool fault;
    };
    auto button = [](const char* name, float x, float y, float w, float h, bool active = true) {
        std::ostringstream o;
        o << R"({"name": ")" << name << R"(", "pos": [)" << x << ", " << y << R"(], "size": [)" << w << ", " << h
          << R"(], "button": ["x"], "active": )" << (active ? "true" : "false") << "}";
        return o.str();
    };
    auto panel = [](const char* name, const std::string& children, float scale = 1.0f) {
        std::ostringstream o;
        o << R"({"name": ")" << name << R"(", "pos": [0, 100], "scale": )" << scale
          << R"(, "active": false, "children": [)" << children << "]}";
        return o.str();
    };
    auto inner = [](float y, float scale, const std::string& child) {
        std::ostringstream o;
        o << R"({"name": "Inner", "pos": [0, )" << y << R"(], "scale": )" << scale << R"(, "children": [)" << child
          << "]}";
        return o.str();
    };
    auto views = [](const std::string& view) {
        return R"({"name": "ViewWindow", "pos": [0, 240], "children": [{"name": "move", "children": [)" + view + "]}]}";
    };
    const Case cases[] = {
        {"two buttons of a panel one above the other, apart",
         panel("P", button("A", 0, 60, 300, 90) + ", " + button("B", 0, -60, 300, 90)), false},
        {"two buttons of a panel that overlap",
         panel("P", button("A", 0, 60, 300, 90) + ", " + button("B", 0, -20, 300, 90)), true},
        {"a button carried onto its neighbour by the inner panel it lies in",
         panel("P", button("A", 0, 0, 300, 90) + ", " + inner(50, 1, button("B", 0, 0, 300, 90))), true},
        {"the same inner panel drawn at half size, its button now clear",
         panel("P", button("A", 0, 0, 300, 90) + ", " + inner(100, 0.5f, button("B", 0, 0, 300, 90))), false},
        {"a control of a view over the bar's button",
         views(R"({"name": "V", "children": [)" + button("Door", 0, -700, 200, 200) + "]}") + ", " +
             button("Back", 0, -480, 230, 150),
         true},
        {"two faces of one control, one hidden",
         panel("P", button("On", 0, 0, 300, 90) + ", " + button("Off", 0, 0, 300, 90, false)), false},
        {"a panel's button over the bar it covers",
         panel("P", button("A", 0, -580, 300, 90)) + ", " + button("Back", 0, -480, 230, 150), false},
    };
    for (const Case& c : cases) {
        testing_support::JsonFile scene(R"({"objects": [)" + c.objects + "]}");
        EXPECT_EQ(!overlappingControls(scene.root()).empty(), c.fault) << c.name;
    }
}

// The screens the layouts serve, from the tallest phone to the widest window (width over height).
const std::pair<const char*, float> kScreens[] = {
    {"9:21.5 phone", 9 / 21.5f}, {"390 x 844 phone", 390 / 844.0f}, {"9:16 phone", 9 / 16.0f},
    {"768 x 1024 tablet", 768 / 1024.0f}, {"square window", 1.0f}, {"1024 x 768 tablet", 1024 / 768.0f},
    {"1920 x 1080 desktop", 1920 / 1080.0f}, {"844 x 390 phone on its side", 844 / 390.0f}, {"3:1 window", 3.0f},
};

// The layout the engine picks for a screen (the first whose range holds it), or null.
Json layoutFor(const Json& scene, float aspect) {
    for (const Json& l : scene["layouts"].entries())
        if (aspect >= entry(l["aspect"], 0) && aspect <= entry(l["aspect"], 1)) return l;
    return Json();
}

TEST(HouseAgainstScene, InEveryLayoutEveryControlIsAFingerWideAndNoTwoOverlap) {
    for (const char* name : {"GameScene", "TitleScene"}) {
        Json scene = readJson(std::string("scenes/") + name + ".json");
        ASSERT_FALSE(scene["layouts"].entries().empty()) << name << " has no layouts";
        for (const auto& [screen, aspect] : kScreens) {
            Json layout = layoutFor(scene, aspect);
            ASSERT_FALSE(layout.is_null()) << name << ": no layout serves the " << screen;
            EXPECT_EQ(smallControls(scene, hiddenControls(), layout), std::vector<std::string>{}) << name << ", " << screen;
            EXPECT_EQ(overlappingControls(scene, layout, layoutCanvas(layout, aspect)), std::vector<std::string>{})
                << name << ", " << screen;
        }
    }
}

TEST(HouseAgainstScene, TheLayoutChecksCatchALayoutThatShrinksOrStacksControls) {
    // Two groups of one button each, apart on the canvas they were laid out on; each layout
    // places the groups again.
    struct Case {
        const char* what;
        const char* places;
        bool small, overlapping;
    };
    const Case cases[] = {
        {"both where they were laid out", R"({"object": "G1"}, {"object": "G2"})", false, false},
        {"the second group at half size", R"({"object": "G1"}, {"object": "G2", "scale": 0.5})", true, false},
        {"the second group moved onto the first",
         R"({"object": "G1"}, {"object": "G2", "at": [0.5, 0.5], "pos": [0, 300]})", false, true},
        {"both anchored to the right, one above the other",
         R"({"object": "G1", "at": [1, 0.5], "pos": [-200, 0]}, {"object": "G2", "at": [1, 0.5], "pos": [-200, 0]})",
         false, false},
    };
    for (const Case& c : cases) {
        testing_support::JsonFile scene(
            std::string(R"({"layouts": [{"name": "L", "aspect": [0.1, 10], "canvas": [720, 1280], "places": [)") +
            c.places + R"(]}], "objects": [
              {"name": "G1", "size": [720, 1280], "clip": true, "children": [
                {"name": "A", "pos": [0, 300], "size": [200, 100], "button": ["x"]}]},
              {"name": "G2", "size": [720, 1280], "clip": true, "children": [
                {"name": "B", "pos": [0, 0], "size": [200, 100], "button": ["x"]}]}]})");
        const Json layout = scene.root()["layouts"][0];
        EXPECT_EQ(!smallControls(scene.root(), {}, layout).empty(), c.small) << c.what;
        EXPECT_EQ(!overlappingControls(scene.root(), layout, {720, 1280}).empty(), c.overlapping) << c.what;
    }
}

// The end panel: its buttons lie on a panel of their own, drawn round them, and stand clear of the
// congratulation shown above them.
TEST(HouseAgainstScene, TheEndPanelsButtonsStandOnItsOwnPanelClearOfTheCongratulation) {
    Json scene = readJson("scenes/GameScene.json");
    Json end, congratulation;
    for (const Root& root : screenRoots(scene)) {
        const Json& o = root.json;
        if (o.value("name", "") == "OPENURL_Gamen2") end = o;
        if (o.value("name", "") == "Congratulation") congratulation = o;
    }
    ASSERT_TRUE(!end.is_null() && !congratulation.is_null());
    EXPECT_TRUE(end.contains("picture")) << "the end panel has no picture: its buttons sit on the house";
    std::vector<DrawnControl> buttons;
    drawnControls(end, 0, 0, 1.0f, buttons);
    ASSERT_EQ(buttons.size(), 3u);
    DrawnControl panel{"OPENURL_Gamen2", entry(end["pos"], 0), entry(end["pos"], 1), entry(end["size"], 0),
                       entry(end["size"], 1), true};
    DrawnControl words{"Congratulation", entry(congratulation["pos"], 0), entry(congratulation["pos"], 1),
                       entry(congratulation["size"], 0), entry(congratulation["size"], 1), true};
    EXPECT_FALSE(overlap(panel, words)) << "the end panel lies over the congratulation";
    for (const DrawnControl& b : buttons) {
        EXPECT_FALSE(overlap(b, words)) << b.name << " lies over the congratulation";
        bool inside = std::abs(b.x - panel.x) * 2 + b.w <= panel.w - 40 && std::abs(b.y - panel.y) * 2 + b.h <= panel.h - 40;
        EXPECT_TRUE(inside) << b.name << " is not within the end panel, 20 units in from its edge";
    }
}

}  // namespace
