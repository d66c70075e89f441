// Every view of the house, the title and the screen around them drawn through the shared
// renderer: no picture file missing, none that cannot be drawn, no stand-in anywhere, no drawn
// picture leaving its text to a device's fonts, no clue with text too small to read at a glance.
// Tests (tests/desktop).
#include <cairo.h>
#include <gtest/gtest.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "frontends/render/contact_sheet.h"
#include "frontends/render/renderer.h"
#include "platform/draw_list.h"
#include "platform/scene_loader.h"
#include "support/json_view.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::JsonFile;
using testing_support::TempDir;

// The JSON file at `path`, or nothing when it is missing or damaged.
std::unique_ptr<JsonFile> readJson(const fs::path& path) {
    try {
        return JsonFile::read(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Whether a rasterised picture has anything painted in it.
bool painted(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface), w = cairo_image_surface_get_width(surface),
        h = cairo_image_surface_get_height(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x] >> 24) return true;
    return false;
}

// The names of the stand-in pictures of the scene files in `content` (their "placeholder" entries).
std::set<std::string> standIns(const fs::path& content) {
    std::set<std::string> names;
    for (const char* scene : {"GameScene", "TitleScene"}) {
        auto file = readJson(content / "scenes" / (std::string(scene) + ".json"));
        if (!file) continue;
        for (const auto& [name, def] : file->root()["pictures"].items())
            if (def.contains("placeholder")) names.insert(name);
    }
    return names;
}

// Everything wrong with the pictures of the game in `content`, one line each: no stand-in at all
// in either scene, every view shown in turn and each picture on screen rasterised at the size it
// is drawn.
std::vector<std::string> pictureProblems(const std::string& content) {
    std::vector<std::string> problems;
    const std::set<std::string> standIn = standIns(content);
    for (const std::string& name : standIn) problems.push_back(name + ": a stand-in, not a drawn picture");
    auto h = testing_support::makeHarness(game::gameRegistry(), content);
    try {
        h.engine->loadScene("GameScene");
    } catch (const std::exception& e) {
        return {e.what()};
    }
    h.frames(1);
    render::Rasterizer rasterizer(h.engine->pictures());
    std::set<engine::PictureId> seen;
    // Checks what is on screen now; returns whether the 700 x 600 view window has paint in it.
    auto check = [&](const std::string& where) {
        std::vector<engine::DrawItem> items;
        engine::composeDrawList(h.scene(), items);
        bool windowFilled = false;
        for (const engine::DrawItem& item : items) {
            if (!seen.insert(item.picture).second) continue;
            const engine::Picture* picture = h.engine->pictures().get(item.picture);
            bool isView = item.rect.w == 700 && item.rect.h == 600;
            if (standIn.count(picture->name) && isView)
                problems.push_back(where + ": the view is still a stand-in (" + picture->name + ")");
            else if (!standIn.count(picture->name) && picture->svg.find("font-family") != std::string::npos)
                problems.push_back(where + ": picture " + picture->name + " leaves its text to the device's fonts");
            render::Surface surface = rasterizer.rasterise(item.picture, int(item.rect.w), int(item.rect.h));
            if (item.rect.w == 700 && item.rect.h == 600) windowFilled = windowFilled || painted(surface.get());
        }
        for (const std::string& warning : rasterizer.warnings()) problems.push_back(where + ": " + warning);
        return windowFilled;
    };
    for (const std::string& view : render::viewNames()) {
        if (!render::showView(h.scene(), view))
            problems.push_back(view + ": the game has no place for it");
        else if (!check(view) && view != "1_3")  // 1_3 shows 1_2's picture, checked already
            problems.push_back(view + ": nothing is painted in the view window");
    }
    h.engine->loadScene("TitleScene");
    h.frames(1);
    check("title");
    return problems;
}

TEST(HousePictures, EveryViewOfTheGameDrawsFromItsOwnPictures) {
    std::vector<std::string> problems = pictureProblems(ESCAPE_CONTENT_DIR);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_EQ(render::viewNames().size(), 135u) << "133 views and the two bonus-stage names";
}

TEST(HousePictures, AMissingOrUnreadablePictureIsFound) {
    struct Case {
        const char* what;
        const char* file;      // under content/pictures/
        const char* contents;  // nullptr: the file is removed
        const char* expected;  // in one of the problems
    };
    const Case cases[] = {
        {"a view's picture removed", "views/SOFA1.svg", nullptr, "pictures/views/SOFA1.svg not found"},
        {"a view's picture that is not SVG", "views/KUSI2.svg", "not a picture", "KUSI2"},
        {"a view's picture cut short", "views/TV.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"700\"",
         "TV"},
        {"a pick-up's picture with a device font", "objects/Item5_Ari.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"220\" height=\"100\"><text font-family=\"serif\">"
         "remote</text></svg>",
         "leaves its text to the device's fonts"},
    };
    for (const Case& c : cases) {
        TempDir copy;
        fs::copy(ESCAPE_CONTENT_DIR, copy.path(), fs::copy_options::recursive);
        fs::path target = copy.path() / "pictures" / c.file;
        if (c.contents)
            copy.write(std::string("pictures/") + c.file, c.contents);
        else
            fs::remove(target);
        std::vector<std::string> problems = pictureProblems(copy.path().string());
        bool found = false;
        for (const std::string& p : problems) found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected a problem naming \"" << c.expected << "\"" << (problems.empty() ? "" : ", got: " + problems.front());
    }
}

TEST(HousePictures, ADrawnPictureBackToAStandInIsFound) {
    struct Case {
        const char* scene;
        const char* picture;
        int w, h;
        const char* expected;
    };
    const Case cases[] = {
        {"GameScene", "view.SOFA1", 700, 600, "SOFA1: the view is still a stand-in"},
        {"GameScene", "hint.3", 640, 900, "hint.3: a stand-in, not a drawn picture"},
        {"GameScene", "slot4.1", 66, 66, "slot4.1: a stand-in, not a drawn picture"},
        {"GameScene", "ui.background", 720, 1280, "ui.background: a stand-in, not a drawn picture"},
        {"GameScene", "puzzles/diary_page_3", 290, 420, "puzzles/diary_page_3: a stand-in, not a drawn picture"},
        {"GameScene", "advert.rewarded", 720, 1280, "advert.rewarded: a stand-in, not a drawn picture"},
        {"TitleScene", "title.new_game", 300, 100, "title.new_game: a stand-in, not a drawn picture"},
        {"TitleScene", "advert.close", 100, 100, "advert.close: a stand-in, not a drawn picture"},
    };
    for (const Case& c : cases) {
        TempDir copy;
        fs::copy(ESCAPE_CONTENT_DIR, copy.path(), fs::copy_options::recursive);
        // The adverts' pictures are in both scenes, alike: a stand-in replaces every copy.
        for (const char* name : {"GameScene", "TitleScene"}) {
            fs::path scene = copy.path() / "scenes" / (std::string(name) + ".json");
            auto file = JsonFile::read(scene);
            engine::JsonValue& pictures = file->document()["pictures"];
            if (name == std::string(c.scene)) {
                ASSERT_TRUE(pictures.HasMember(c.picture)) << c.picture;
            }
            if (!pictures.HasMember(c.picture)) continue;
            auto& a = file->document().GetAllocator();
            engine::JsonValue standIn(rapidjson::kObjectType), size(rapidjson::kArrayType);
            size.PushBack(c.w, a).PushBack(c.h, a);
            standIn.AddMember("placeholder", "X", a).AddMember("fill", "#d9c7a7", a).AddMember("size", size, a);
            pictures[c.picture] = standIn;
            rapidjson::StringBuffer text;
            rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
            writer.SetIndent(' ', 1);
            file->document().Accept(writer);
            std::ofstream(scene) << text.GetString();
        }
        std::vector<std::string> problems = pictureProblems(copy.path().string());
        bool found = false;
        for (const std::string& p : problems) found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.picture << ": " << (problems.empty() ? "no problem found" : problems.front());
    }
}

// The pictures that carry a lock's clue, as the house design names them: the views of each
// lock's clue (`clue_view`, `clue_also`) and the close-ups of the items that carry one ("item N").
std::vector<std::string> cluePictures(const fs::path& content) {
    auto designFile = readJson(content / "house" / "placements.json");
    auto listsFile = readJson(content / "pictures" / "lists.json");
    std::set<std::string> out;
    if (!designFile || !listsFile) return {};
    const testing_support::JsonView design = designFile->root(), lists = listsFile->root();
    for (const auto& lock : design["locks"].entries()) {
        std::vector<std::string> names{lock["clue_view"].get<std::string>()};
        for (const auto& also : lock["clue_also"].entries()) names.push_back(also);
        for (const std::string& name : names) {
            if (name.rfind("item ", 0) == 0)
                out.insert(lists["about_Item"][std::size_t(std::stoi(name.substr(5)))].get<std::string>());
            else
                out.insert("pictures/views/" + name + ".svg");
        }
    }
    return {out.begin(), out.end()};
}

// Every line of text in a clue's picture, at the size it is shown, is at least 24 canvas units
// tall: a glance reads it on a phone. (Sketches laid in at a smaller scale, nested pictures, are
// not the clue itself.)
std::vector<std::string> smallClueText(const fs::path& content) {
    static const std::regex sized("data-size=\"([0-9.]+)\"");
    std::vector<std::string> problems;
    for (const std::string& path : cluePictures(content)) {
        std::ifstream in(content / path);
        std::stringstream text;
        text << in.rdbuf();
        std::string own = text.str();
        for (std::size_t at; (at = own.find("<svg x=")) != std::string::npos;) {
            std::size_t end = own.find("</svg>", at);
            own.erase(at, end == std::string::npos ? std::string::npos : end + 6 - at);
        }
        for (auto it = std::sregex_iterator(own.begin(), own.end(), sized); it != std::sregex_iterator(); ++it)
            if (std::stof((*it)[1]) < 24) problems.push_back(path + ": text " + (*it)[1].str() + " units tall");
    }
    return problems;
}

TEST(HousePictures, EveryClueReadsAtAGlance) {
    EXPECT_GT(cluePictures(ESCAPE_CONTENT_DIR).size(), 25u);
    EXPECT_EQ(smallClueText(ESCAPE_CONTENT_DIR), std::vector<std::string>{});
}

TEST(HousePictures, SmallTextInAClueIsFound) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        bool fault;
    };
    const char* head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"700\" height=\"600\">";
    const Case cases[] = {
        {"a clue's numbers at 20 units", "pictures/views/STAORU.svg", "<g data-size=\"20\"></g>", true},
        {"a clue's numbers at 24 units", "pictures/views/STAORU.svg", "<g data-size=\"24\"></g>", false},
        {"a close-up clue's label at 18.5", "pictures/closeups/about23.svg", "<g data-size=\"18.5\"></g>", true},
        {"small text in a sketch laid into the clue",
         "pictures/views/STAORU.svg", "<svg x=\"0\" y=\"0\"><g data-size=\"12\"></g></svg>", false},
        {"small text in a view that teaches no lock", "pictures/views/MIGI.svg", "<g data-size=\"12\"></g>", false},
    };
    for (const Case& c : cases) {
        TempDir copy;
        fs::copy(ESCAPE_CONTENT_DIR, copy.path(), fs::copy_options::recursive);
        copy.write(c.file, std::string(head) + c.text + "</svg>");
        EXPECT_EQ(!smallClueText(copy.path()).empty(), c.fault) << c.what;
    }
}

// Everything wrong with the ready-made pictures that content/pictures/lists.json names for the
// scene (dial faces, lit and pressed parts, close-ups, panels, the ending), which no scene shows yet:
// each file must exist, be drawable by the shared renderer, paint something unless it is one of
// the empty pictures, and carry no device-font text.
std::vector<std::string> readyPictureProblems(const fs::path& content) {
    std::vector<std::string> problems;
    if (!fs::exists(content / "pictures" / "lists.json")) return {"pictures/lists.json not found"};
    auto listsFile = readJson(content / "pictures" / "lists.json");
    if (!listsFile || !listsFile->root().is_object()) return {"pictures/lists.json is not a table of lists"};
    const testing_support::JsonView lists = listsFile->root();
    engine::PictureLibrary library;
    std::set<std::string> paths;
    for (const auto& [name, files] : lists.items())
        for (const auto& file : files.entries()) paths.insert(file.get<std::string>());
    render::Rasterizer rasterizer(library);
    for (const std::string& path : paths) {
        std::ifstream svg(content / path);
        if (!svg) {
            problems.push_back(path + " not found");
            continue;
        }
        std::stringstream text;
        text << svg.rdbuf();
        if (text.str().find("font-family") != std::string::npos)
            problems.push_back(path + " leaves its text to the device's fonts");
        engine::PictureId id = library.add({path, text.str()});
        render::Surface surface = rasterizer.rasterise(id, 100, 100);
        bool empty = path.find("empty") != std::string::npos;  // the empty slot, hollow and close-up
        if (!empty && !painted(surface.get())) problems.push_back(path + ": nothing is painted");
    }
    for (const std::string& warning : rasterizer.warnings()) problems.push_back(warning);
    if (paths.size() < 200) problems.push_back("only " + std::to_string(paths.size()) + " pictures listed");
    return problems;
}

TEST(HousePictures, EveryReadyPictureForTheSceneIsDrawable) {
    for (const std::string& p : readyPictureProblems(ESCAPE_CONTENT_DIR)) ADD_FAILURE() << p;
}

TEST(HousePictures, AFaultInAReadyPictureIsFound) {
    struct Case {
        const char* what;
        const char* file;      // under content/
        const char* contents;  // nullptr: the file is removed
        const char* expected;
    };
    const Case cases[] = {
        {"a dial face removed", "pictures/puzzles/dial_triangle.svg", nullptr, "dial_triangle.svg not found"},
        {"a close-up that is not SVG", "pictures/closeups/about12.svg", "not a picture", "about12"},
        {"a panel drawn blank", "pictures/hud/panel_Menu_Go.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"520\" height=\"400\"></svg>", "nothing is painted"},
        {"the lists themselves broken", "pictures/lists.json", "{", "not a table of lists"},
    };
    for (const Case& c : cases) {
        TempDir copy;
        fs::copy(ESCAPE_CONTENT_DIR, copy.path(), fs::copy_options::recursive);
        if (c.contents)
            copy.write(c.file, c.contents);
        else
            fs::remove(copy.path() / c.file);
        std::vector<std::string> problems = readyPictureProblems(copy.path());
        bool found = false;
        for (const std::string& p : problems) found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected a problem naming \"" << c.expected << "\""
                           << (problems.empty() ? "" : ", got: " + problems.front());
    }
}

// The number of distinct colours in a part of a rasterised picture (x0, y0 to x1, y1, pixels).
std::size_t coloursIn(cairo_surface_t* surface, int x0, int y0, int x1, int y1) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::set<std::uint32_t> colours;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) colours.insert(reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x]);
    return colours.size();
}

// The ending shows the front door opening before the clear screen: the door's cover and the cover
// the clear screen rises beneath are pictures of their own (no other object shows them), the two
// differ, and each draws a scene in the view window, where a plain cover would be one colour.
TEST(HousePictures, TheEndingShowsTheFrontDoorOpeningBeforeTheClearScreen) {
    auto h = testing_support::makeHarness(game::gameRegistry(), ESCAPE_CONTENT_DIR);
    h.engine->loadScene("GameScene");
    auto pictureOf = [&](const char* name) {
        engine::Object* o = h.scene().find(name);
        return o && o->image() ? o->image()->picture : engine::kNoPicture;
    };
    const engine::PictureId ajar = pictureOf("Clear_fadeout"), open = pictureOf("Clear_fadein");
    ASSERT_NE(ajar, engine::kNoPicture);
    ASSERT_NE(open, engine::kNoPicture);
    EXPECT_NE(ajar, open) << "the door's two covers show one picture";
    for (const char* other : {"OmkFade_Go", "Title_Clear", "Fade_Go", "Fade2_Go"}) {
        EXPECT_NE(pictureOf(other), ajar) << other << " shows the door's cover";
        EXPECT_NE(pictureOf(other), open) << other << " shows the clear screen's cover";
    }
    render::Rasterizer rasterizer(h.engine->pictures());
    for (engine::PictureId id : {ajar, open}) {
        render::Surface surface = rasterizer.rasterise(id, 720, 1280);
        // The view window: 700 x 600 under the banner (canvas rows 100 to 700).
        EXPECT_GT(coloursIn(surface.get(), 10, 100, 710, 700), 40u)
            << h.engine->pictures().get(id)->name << ": nothing drawn in the view window";
    }
}

// The mean relative luminance (0 dark to 1 white) of a rasterised picture.
double meanLuminance(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface), w = cairo_image_surface_get_width(surface),
        h = cairo_image_surface_get_height(surface);
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x];
            sum += 0.2126 * lin(((v >> 16) & 255) / 255.0) + 0.7152 * lin(((v >> 8) & 255) / 255.0) +
                   0.0722 * lin((v & 255) / 255.0);
        }
    return sum / (double(w) * h);
}

// Each part of the house is lit alike where the player enters it: the first view of every area
// (as the design lists them) is, on the whole, at least two thirds as bright as the front of the
// house where the game starts, so that no room opens dark and muddy beside the others.
TEST(HousePictures, EveryAreaOpensLitLikeTheOthers) {
    auto design = JsonFile::read(fs::path(ESCAPE_CONTENT_DIR) / "house" / "placements.json");
    std::vector<std::pair<std::string, std::string>> firsts;  // area, view
    for (const auto& view : design->root()["views"].entries()) {
        std::string area = view.value("area", "");
        if (area == "screen" || area == "bonus stage") continue;
        if (std::none_of(firsts.begin(), firsts.end(), [&](auto& f) { return f.first == area; }))
            firsts.push_back({area, view["name"].get<std::string>()});
    }
    ASSERT_GE(firsts.size(), 5u);
    engine::PictureLibrary library;
    render::Rasterizer rasterizer(library);
    std::vector<double> bright;
    for (const auto& [area, view] : firsts) {
        std::ifstream svg(fs::path(ESCAPE_CONTENT_DIR) / "pictures" / "views" / (view + ".svg"));
        std::stringstream text;
        text << svg.rdbuf();
        render::Surface surface = rasterizer.rasterise(library.add({view, text.str()}), 350, 300);
        bright.push_back(meanLuminance(surface.get()));
    }
    for (std::size_t i = 1; i < firsts.size(); ++i)
        EXPECT_GE(bright[i], bright[0] * 0.65) << firsts[i].first << " opens at " << firsts[i].second << ", lit "
                                               << bright[i] << " against " << bright[0] << " at " << firsts[0].second;
}

}  // namespace
