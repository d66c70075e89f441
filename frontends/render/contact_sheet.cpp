// The contact sheet: screenshots of every view, the title and the hint pages, and an overview
// sheet of them all with their names. Front end (frontends/render).
#include "frontends/render/contact_sheet.h"

#include <cairo.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "frontends/render/renderer.h"
#include "state/move_manager.h"
#include "game/register.h"
#include "platform/engine.h"
#include "views/view_atlas.h"

namespace render {
namespace {

// The screens the shots are drawn on, one for each layout: upright the canvas itself, or (--phone)
// a phone held upright, 390 x 844 points; a tablet on its side, 1024 x 768; a 1280 x 720 window,
// or (--phone) the phone on its side, 844 x 390. The canvas takes each screen's shape, as the
// player's does.
struct Screen {
    int w, h;
};
constexpr Screen kCanvasScreen{720, 1280}, kPhoneScreen{390, 844}, kTablet{1024, 768};
constexpr Screen kWideScreen{1280, 720}, kPhoneSideways{844, 390};

// The group decides both where the overview starts a new row and which output folder the picture
// goes to.
struct Shot {
    std::string group;  // the overview's row heading
    std::string name;
    Surface picture;
};

// Draws the current scene as it stands, without advancing time, so the caller must have loaded a
// scene first. The cache lives for one call, so the warnings moved out at the end belong to this
// shot alone.
Surface drawScene(engine::Engine& engine, Screen screen, std::vector<std::string>& warnings) {
    std::vector<engine::DrawItem> items;
    engine::composeDrawList(*engine.scene(), items);
    SurfaceCache cache(engine.pictures());
    Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen.w, screen.h));
    cairo_t* cr = cairo_create(target.get());
    drawFrame(cr, items, fitCanvas(engine.scene()->canvas(), {float(screen.w), float(screen.h)}), cache);
    // Only the drawing context is released here; the surface lives on in `target`.
    cairo_destroy(cr);
    for (auto& w : cache.rasterizer().warnings()) warnings.push_back(std::move(w));
    return target;
}

bool writeSurface(cairo_surface_t* surface, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    return cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

// The overview: every shot as the whole screen the player sees (the strip and the bar at its foot
// included), as a thumbnail under its name, in rows by group.
Surface overview(const std::vector<Shot>& shots, Screen screen, int thumb) {
    const int columns = 12, label = 18, gap = 8;
    // Keeps the screen's proportions, rounded down: a thumb of 140 gives 140 * 1280 / 720 = 248
    // for the canvas and 302 for the phone.
    const int thumbH = thumb * screen.h / screen.w;
    // Starting with a full row makes the first shot open a new one, whatever its group.
    int rows = 0, col = columns;
    std::string group;
    for (const Shot& s : shots) {
        if (s.group != group || col == columns) ++rows, col = 0, group = s.group;
        ++col;
    }
    int cellW = thumb + gap, cellH = thumbH + label + gap;
    // With a canvas thumb of 140 a cell is 148 by 274, so the sheet is 12 * 148 + 8 = 1784 pixels
    // wide; the extra gap is the margin at the left and top.
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cellW + gap, rows * cellH + gap));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.16, 0.15, 0.13);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    // The first shot raises this to 0. The row breaks below must stay the same as in the counting
    // pass above, or cells would fall outside the sheet.
    int row = -1;
    col = columns;
    group.clear();
    for (const Shot& s : shots) {
        if (s.group != group || col == columns) ++row, col = 0, group = s.group;
        double x = gap + col * cellW, y = gap + row * cellH;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Each axis has its own scale because thumbH was rounded down; the picture then fills the
        // thumbnail exactly.
        cairo_scale(cr, double(thumb) / screen.w, double(thumbH) / screen.h);
        cairo_set_source_surface(cr, s.picture.get(), 0, 0);
        cairo_rectangle(cr, 0, 0, screen.w, screen.h);
        cairo_fill(cr);
        // Drops the scaling, so the name is placed and sized in sheet pixels.
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.95, 0.9, 0.77);
        // The text's baseline sits 14 pixels into the 18 pixel label strip.
        cairo_move_to(cr, x + 2, y + thumbH + 14);
        cairo_show_text(cr, s.name.c_str());
        ++col;
    }
    cairo_destroy(cr);
    return sheet;
}

}  // namespace

std::vector<std::string> viewNames() {
    std::vector<std::string> names;
    for (const game::ViewCell& cell : game::viewCells()) names.emplace_back(cell.name);
    for (std::string_view bonus : game::kBonusViews) names.emplace_back(bonus);
    return names;
}

// Moves the running game straight to a view. It returns false, with nothing changed, when the
// scene has no usable MoveManager or the name is neither a bonus view nor in the view grid.
bool showView(engine::Scene& game, std::string_view name) {
    engine::Object* holder = game.find(game::MoveManager::kType);
    game::MoveManager* m = holder ? holder->component<game::MoveManager>() : nullptr;
    if (!m || !m->move || !m->LeftRightBack) return false;
    bool bonus = game::isBonusView(name);
    if (!bonus && !game::findView(name)) return false;
    // The game enters the bonus stage only by starting the scene afresh, the panel at home.
    if (bonus) m->move->setLocalPosition(game::kPanelHome);
    // The name goes in first: Display takes no argument, and the bar's position is worked out from
    // wallNo.
    m->wallNo = std::string(name);
    m->Display();
    m->LeftRightBack->setLocalPosition(game::barPositionFor(m->wallNo));
    return true;
}

namespace {

// Draws every screen of the game on `engine` (its screen's shape told already): the title, each
// view with the strip and the bar round it, each panel that opens over the game, the ending, and
// each hint page with its answer covered and shown. Returns the layout's name.
std::string shootEveryScreen(engine::Engine& engine, Screen screen, std::vector<Shot>& shots,
                             std::vector<std::string>& warnings) {
    engine.loadScene("TitleScene");
    for (int i = 0; i < 180; ++i) engine.tick(1.0 / 60);  // the title has faded in
    shots.push_back({"title", "title", drawScene(engine, screen, warnings)});
    if (engine::Object* ask = engine.scene()->find("NewGameCheck")) {
        ask->setActive(true);
        shots.push_back({"panels", "new_game_check", drawScene(engine, screen, warnings)});
        ask->setActive(false);
    }

    engine.loadScene("GameScene");
    engine.tick(1.0 / 60);
    engine::Scene& game = *engine.scene();
    const engine::Layout* layout = game.layoutInUse();
    for (const std::string& name : viewNames()) {
        showView(game, name);
        shots.push_back({"views", name, drawScene(engine, screen, warnings)});
    }
    showView(game, "MAE");
    // The panels over the game, one at a time, as the player opens them.
    for (const char* name : {"Menu_Go", "KouryakuCheck_Go", "Short_Go", "OmkCheck_Go", "OPENURL_Gamen2"}) {
        engine::Object* panel = game.find(name);
        if (!panel) continue;
        panel->setActive(true);
        shots.push_back({"panels", name, drawScene(engine, screen, warnings)});
        panel->setActive(false);
    }
    // The close-up, open on its panel (where the game opens it).
    if (engine::Object* closeup = game.find("Item_Panel")) {
        const engine::Vec3 was = closeup->localPosition();
        closeup->setLocalPosition({0, 40, was.z});
        shots.push_back({"panels", "closeup", drawScene(engine, screen, warnings)});
        closeup->setLocalPosition(was);
    }
    // The ending: the house left behind, in the middle of the screen.
    if (engine::Object* clear = game.find("Title_Clear")) {
        const engine::Vec3 was = clear->localPosition();
        clear->setLocalPosition({500, 0, was.z});
        shots.push_back({"panels", "ending", drawScene(engine, screen, warnings)});
        clear->setLocalPosition(was);
    }
    engine::Object* hints = game.find("Kouryaku_Go");
    engine::Image* shown = hints ? hints->image() : nullptr;
    // Each page as it opens, its answer covered, and then with the answer shown.
    engine::Object* cover = game.find("KouryakuCover_Go");
    engine::Object* answer = game.find("KouryakuAnswer_Go");
    for (int page = 1; shown; ++page) {
        engine::PictureId id = engine.pictures().id("hint." + std::to_string(page));
        if (id == engine::kNoPicture) break;
        hints->setActive(true);
        shown->picture = id;
        if (cover) cover->setActive(true);
        if (answer) answer->setActive(false);
        shots.push_back({"hints", "hint " + std::to_string(page), drawScene(engine, screen, warnings)});
        engine::PictureId said = engine.pictures().id("hint.answer." + std::to_string(page));
        if (!cover || !answer || !answer->image() || said == engine::kNoPicture) continue;
        cover->setActive(false);
        answer->setActive(true);
        answer->image()->picture = said;
        shots.push_back({"hints", "hint " + std::to_string(page) + "_answer", drawScene(engine, screen, warnings)});
    }
    return layout ? layout->name : "portrait";
}

}  // namespace

int contactSheetMain(int argc, char** argv, const std::string& content) {
    std::string outDir;
    int thumb = 140;
    Screen screen = kCanvasScreen;
    bool phone = false;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--phone") {
            screen = kPhoneScreen;
            phone = true;
        } else if (arg == "--thumb" && i + 1 < argc) {
            thumb = std::atoi(argv[++i]);
            if (thumb < 40 || thumb > 700) {
                std::cerr << "escape contact-sheet: --thumb takes a width from 40 to 700\n";
                return 2;
            }
        } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
            outDir = arg;
        } else {
            std::cerr << "usage: escape contact-sheet [--phone] [--thumb W] OUTDIR\n";
            return 2;
        }
    }
    if (outDir.empty()) {
        std::cerr << "usage: escape contact-sheet [--phone] [--thumb W] OUTDIR\n";
        return 2;
    }
    std::filesystem::path out(outDir);
    std::vector<std::string> warnings;
    // Upright first, into OUTDIR itself; each other layout into a folder of its name.
    const Screen screens[] = {screen, kTablet, phone ? kPhoneSideways : kWideScreen};
    for (const Screen& shape : screens) {
        std::vector<Shot> shots;
        std::string layout;
        try {
            engine::Engine engine(game::gameRegistry(), std::make_unique<engine::FolderContent>(content),
                                  engine::Services{});
            engine.setScreen({float(shape.w), float(shape.h)});
            layout = shootEveryScreen(engine, shape, shots, warnings);
        } catch (const std::exception& e) {
            std::cerr << "escape contact-sheet: " << e.what() << '\n';
            return 1;
        }
        const std::filesystem::path folder = &shape == &screens[0] ? out : out / layout;
        for (const Shot& s : shots) {
            std::filesystem::path file = s.group == "title" ? folder / "title.png" : folder / s.group / (s.name + ".png");
            if (s.group == "hints") file = folder / "hints" / ("hint" + s.name.substr(5) + ".png");
            if (!writeSurface(s.picture.get(), file)) {
                std::cerr << "escape contact-sheet: could not write " << file << '\n';
                return 1;
            }
        }
        Surface sheet = overview(shots, shape, thumb * (shape.w > shape.h ? 2 : 1));
        if (!writeSurface(sheet.get(), folder / "overview.png")) {
            std::cerr << "escape contact-sheet: could not write the overview\n";
            return 1;
        }
        std::cout << layout << ": " << shots.size() << " pictures and the overview written to " << folder.string() << '\n';
    }
    for (const std::string& w : warnings) std::cerr << "escape contact-sheet: " << w << '\n';
    return warnings.empty() ? 0 : 1;
}

}  // namespace render
