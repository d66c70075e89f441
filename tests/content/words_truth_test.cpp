// The words follow the game: the whole-game walks played, and after every step each view on
// screen read as the words model reads it. Each view of the house design lists the facts of it
// that change ("changes": once a condition holds, these words are no longer true); none of them
// may be read once it has changed, and a view is read in its own words, not another's. Beside the
// walk, the list is checked for coverage: every item a view lets the player take is one of its
// changes, and every word a change retires is one the view says. The pictures that show an item
// (the strip's slots, the close-up) are read the same way against the item's own changes; every
// changed form the close-up draws while the strip keeps the item's picture must be among them.
// Tests (tests/content).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "frontends/console/console.h"
#include "platform/condition.h"
#include "platform/scene.h"
#include "support/json_view.h"

namespace {

using Json = testing_support::JsonView;

Json design() {
    static const auto house = testing_support::JsonFile::read(std::string(ESCAPE_CONTENT_DIR) + "/house/placements.json");
    return house->root();
}

// The view's scene object: the bonus stage's two names share one cell.
std::string cellOf(const std::string& view) { return view == "1_2" || view == "1_3" ? "BonusStage" : view; }
bool sharesItsCell(const std::string& view) { return cellOf(view) != view; }

// Every field a condition reads, as "OBJECT.FIELD".
void fieldsOf(const Json& c, std::set<std::string>& out) {
    if (c.contains("field")) out.insert(c["field"].get<std::string>());
    for (const char* key : {"all", "any"})
        if (c.contains(key))
            for (const Json& part : c[key].entries()) fieldsOf(part, out);
}

// The item a pick-up control takes, from its handler ("ItemManager.Push_Item11Get"), or 0.
int pickedItem(const Json& control) {
    static const std::regex get(R"(ItemManager\.Push_Item(\d+)Get)");
    std::smatch m;
    for (const Json& call : control["calls"].entries()) {
        std::string text = call.get<std::string>();
        if (std::regex_match(text, m, get)) return std::stoi(m[1]);
    }
    return 0;
}

TEST(WordsTruth, EveryViewListsTheFactsOfItThatChange) {
    for (const Json& view : design()["views"].entries()) {
        std::string name = view["name"];
        std::set<std::string> read;
        for (const Json& change : view["changes"].entries()) fieldsOf(change["if"], read);
        std::string said = view["shows"];
        for (const Json& control : view["controls"].entries()) said += "\n" + control["label"].get<std::string>();
        for (const Json& control : view["controls"].entries()) {
            if (int item = pickedItem(control)) {
                EXPECT_TRUE(read.count("ItemManager.haveItem" + std::to_string(item)))
                    << name << ": taking item " << item << " changes the view, and no change reads it";
            }
        }
        for (const Json& change : view["changes"].entries())
            for (const Json& words : change["no_longer"].entries())
                EXPECT_NE(said.find(words.get<std::string>()), std::string::npos)
                    << name << ": \"" << words.get<std::string>() << "\" is nothing the view says";
    }
}

// The game's rules as exported beside the house design: the close-up's changed forms, and the
// slots whose own picture changes with them.
Json rules() {
    static const auto tables = testing_support::JsonFile::read(std::string(ESCAPE_CONTENT_DIR) + "/generated/classes.json");
    return tables->root();
}

// The facts an exported need holds true ("ItemManager.FIELD"): written as the item manager's field
// names ("tama12_In", "!tama4_In" for one that must not hold), or as a condition, whose fields
// required to be other than 0 are the ones it holds true.
void factsHeld(const Json& need, std::set<std::string>& out) {
    if (need.is_string()) {
        std::string name = need;
        if (!name.starts_with("!")) out.insert("ItemManager." + name);
    } else if (need.is_array()) {
        for (const Json& part : need.entries()) factsHeld(part, out);
    } else {
        if (need.contains("field") && !(need["is"].raw() && need["is"].raw()->IsInt() && need["is"].get<int>() == 0))
            out.insert(need["field"].get<std::string>());
        for (const char* key : {"all", "any"})
            for (const Json& part : need[key].entries()) factsHeld(part, out);
    }
}

TEST(WordsTruth, EveryItemListsTheFactsThatChangeWhatItsPictureShows) {
    // The close-up draws an item anew once the game changes it (the bottle uncorked); where the
    // strip keeps the item's picture through that change, the picture's words must follow it.
    std::map<int, std::set<std::string>> redrawn;  // item: the facts its strip picture changes with
    for (const auto& [slot, form] : rules()["navigation"]["slot_changed"].items())
        factsHeld(form["when"], redrawn[form["item"].get<int>()]);
    std::map<int, Json> items;
    for (const Json& item : design()["items"].entries()) items[item["number"].get<int>()] = item;
    for (const Json& form : rules()["rules"]["closeup"]["forms"].entries()) {
        int number = form["item"];
        ASSERT_TRUE(items.count(number)) << "the close-up changes item " << number << ", which the house has not";
        std::set<std::string> read;
        for (const Json& change : items[number]["changes"].entries()) fieldsOf(change["if"], read);
        std::set<std::string> needs;
        factsHeld(form["needs"], needs);
        for (const std::string& fact : needs)
            EXPECT_TRUE(read.count(fact) || redrawn[number].count(fact))
                << items[number]["name"].get<std::string>() << ": the close-up shows it changed once " << fact
                << " holds, its strip picture stays, and no change of it reads that";
    }
    for (const auto& [number, item] : items)
        for (const Json& change : item["changes"].entries())
            for (const Json& words : change["no_longer"].entries())
                EXPECT_NE(item["name"].get<std::string>().find(words.get<std::string>()), std::string::npos)
                    << "item " << number << ": \"" << words.get<std::string>() << "\" is nothing its name says";
}

struct Change {
    engine::Condition when;
    std::vector<std::string> words;
};
struct View {
    std::string name;
    std::vector<std::string> controls;  // object names
    std::vector<Change> changes;
    std::set<std::string> texts;        // every description it may be read with
};

// What an item's pictures say as first written (its name), and the changes that retire those words.
struct Item {
    std::string name;
    std::vector<Change> changes;
};

std::vector<Item> items() {
    std::vector<Item> out;
    for (const Json& i : design()["items"].entries()) {
        Item item{i["name"].get<std::string>(), {}};
        for (const Json& change : i["changes"].entries())
            item.changes.push_back({engine::Condition::parse(*change["if"].raw()), change["no_longer"].get<std::vector<std::string>>()});
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<View> views() {
    std::vector<View> out;
    for (const Json& v : design()["views"].entries()) {
        View view{v["name"].get<std::string>(), {}, {}, {v["shows"].get<std::string>()}};
        for (const Json& control : v["controls"].entries()) view.controls.push_back(control["object"].get<std::string>());
        for (const Json& variant : v["shows_when"].entries()) view.texts.insert(variant["shows"].get<std::string>());
        for (const Json& change : v["changes"].entries())
            view.changes.push_back({engine::Condition::parse(*change["if"].raw()), change["no_longer"].get<std::vector<std::string>>()});
        out.push_back(std::move(view));
    }
    return out;
}

// The whole-game walks tools/walkthrough.py writes: the walkthrough, and each early opening of a
// lock followed by the rest of the game.
std::vector<std::string> walks() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ESCAPE_CONTENT_DIR) + "/../tests/scenarios")) {
        std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".txt" && (name == "walkthrough" || name.starts_with("early_lock_")))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class WordsOfAWalk : public ::testing::TestWithParam<std::string> {};

TEST_P(WordsOfAWalk, NoViewSaysWhatIsNoLongerTrue) {
    const std::vector<View> house = views();
    const std::vector<Item> things = items();
    console::Options options;
    options.content = ESCAPE_CONTENT_DIR;
    console::Console game(options);
    std::ifstream script(std::string(ESCAPE_CONTENT_DIR) + "/../tests/scenarios/" + GetParam() + ".txt");
    ASSERT_TRUE(script) << "no walk " << GetParam();
    std::set<std::string> faults;  // each fault once, at the first step it shows
    std::string line;
    int step = 0, read = 0, pictures = 0;
    while (std::getline(script, line)) {
        ++step;
        if (line.empty() || line[0] == '#') continue;
        std::ostringstream out;
        game.execute(line, out);
        // A step is read once its frames have run: a tap alone is half a step (the item taken, its
        // picture not yet gone).
        if (!line.starts_with("wait") && !line.starts_with("frame")) continue;
        const engine::Scene* scene = game.engine().scene();
        if (!scene || scene->name() != "GameScene") continue;
        const engine::Object* mover = scene->find("MoveManager");
        std::string wall = mover ? "" : "-";
        if (mover) {
            std::ostringstream shown;
            game.execute("get MoveManager.wallNo", shown);
            wall = shown.str().substr(0, shown.str().find('\n'));
        }
        for (const View& view : house) {
            const engine::Object* cell = scene->find(cellOf(view.name));
            if (!cell || !cell->shownInHierarchy() || cell->description().empty()) continue;
            if (sharesItsCell(view.name) && wall != view.name) continue;
            ++read;
            const std::string& description = cell->descriptionVariants().now(*scene);
            auto fault = [&](const std::string& what) {
                if (faults.insert(view.name + ": " + what).second) {
                    ADD_FAILURE() << GetParam() << " line " << step << " (" << line << "), " << view.name << ": " << what;
                }
            };
            if (!view.texts.count(description)) fault("read with words that are not its own: " + description);
            std::string said = description;
            for (const std::string& name : view.controls)
                if (const engine::Object* o = scene->find(name); o && o->shownInHierarchy())
                    said += "\n" + o->labelVariants().now(*scene);
            for (const Change& change : view.changes)
                if (engine::holds(change.when, *scene))
                    for (const std::string& words : change.words)
                        if (said.find(words) != std::string::npos) fault("still says \"" + words + "\"");
        }
        // Every picture on screen that shows an item, as the words model reads it now: the strip's
        // slots, the close-up.
        scene->forEachShown([&](const engine::Object& o, const engine::Rect&) {
            const engine::Image* image = o.image();
            const engine::Picture* picture = image ? game.engine().pictures().get(image->picture) : nullptr;
            if (!picture) return;
            const std::string& now = picture->words.now(*scene);
            for (const Item& item : things) {
                if (picture->words.text != item.name) continue;
                ++pictures;
                for (const Change& change : item.changes)
                    if (engine::holds(change.when, *scene))
                        for (const std::string& words : change.words)
                            if (now.find(words) != std::string::npos &&
                                faults.insert(picture->name + ": " + words).second)
                                ADD_FAILURE() << GetParam() << " line " << step << " (" << line << "), picture "
                                              << picture->name << " on " << o.name() << ": still says \"" << words << "\"";
            }
        });
    }
    EXPECT_GT(read, 0) << "no view of the house was read";
    EXPECT_GT(pictures, 0) << "no picture of an item was read";
}

INSTANTIATE_TEST_SUITE_P(Walks, WordsOfAWalk, ::testing::ValuesIn(walks()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
