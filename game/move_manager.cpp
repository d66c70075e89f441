// MoveManager's class table, start step, frame loop, reset and scene reload.
// Game layer (game/).
#include "state/move_manager.h"

#include <string>

#include "state/ad_components.h"
#include "state/item_manager.h"
#include "state/button_pass_manager.h"
#include "locks/unlock_table.h"
#include "menu/menu.h"
#include "platform/engine.h"
#include "sequences/frames.h"
#include "views/navigation.h"
#include "views/view_atlas.h"

namespace game {

// Sets up MoveManager, names its fields for scene files, and runs it from start through each
// update. The constructor enters the lock flags and kakure_In in saved_, the table that start
// loads from the store, update saves and All clears. start picks the first view into wallNo, and
// update then keeps the bar, the music, the hint page buttons and other objects in step with the
// fields. The compose functions at the end draw a scene with its panel at a given view, without a
// running manager.
MoveManager::MoveManager() {
    // List lengths made at creation; the scene's lists replace them.
    Kouryaku_Sp.entries.assign(40, engine::kNoPicture);
    DoorMove_Sp.entries.assign(6, engine::kNoPicture);
    Fade_Sp.entries.assign(14, engine::kNoPicture);
    Fade2_Sp.entries.assign(14, engine::kNoPicture);
    Book1_Sp.entries.assign(10, engine::kNoPicture);
    LIGHT_Go.assign(4, nullptr);
    TV_Sp.entries.assign(8, engine::kNoPicture);
    Make_Sp.entries.assign(8, engine::kNoPicture);

    // Locks are numbered from 1 and index topen directly, so topen needs 26 entries and entry 0 is
    // not saved. Lock 3, for example, is stored under "KEY_T3OPEN" from topen[3]. The key texts
    // are the save format: changing one loses that flag from existing saves.
    for (int n = 1; n <= 25; ++n)
        saved_.add("KEY_T" + std::to_string(n) + "OPEN", "t" + std::to_string(n) + "open", topen[std::size_t(n)]);
    saved_.add("KEY_KAKURE", "kakure_In", kakure_In);
}

// update uses its scene objects without testing for null, so those fields are marked required
// here; keep the mark on any object that update comes to rely on.
void MoveManager::describe(engine::Describe<MoveManager>& d) {
    using M = MoveManager;
    d.field("Sitatana_Go", &M::Sitatana_Go).required().field("Menu_Go", &M::Menu_Go).required();
    d.field("KouryakuCheck_Go", &M::KouryakuCheck_Go).required().field("Kouryaku_Go", &M::Kouryaku_Go).required();
    d.field("BGMON_Go", &M::BGMON_Go).required().field("BGMOFF_Go", &M::BGMOFF_Go).required();
    d.field("KouryakuPageButton1_Go", &M::KouryakuPageButton1_Go).required();
    d.field("KouryakuPageButton2_Go", &M::KouryakuPageButton2_Go).required();
    d.field("OmkCheck_Go", &M::OmkCheck_Go).required().field("OmkFade_Go", &M::OmkFade_Go).required();
    d.field("Kouryaku_Sp", &M::Kouryaku_Sp).required();
    d.field("KouryakuCover_Go", &M::KouryakuCover_Go).field("KouryakuAnswer_Go", &M::KouryakuAnswer_Go);
    d.field("KouryakuAnswer_Sp", &M::KouryakuAnswer_Sp);
    d.field("BGMOFF_In", &M::BGMOFF_In).field("KouryakuPage_In", &M::KouryakuPage_In);
    // The four names share one list, with n as the index: Short_In1 is entry 1, and entry 0 has no
    // name.
    for (int n = 1; n <= 4; ++n) d.field("Short_In" + std::to_string(n), &M::Short_In, n);
    d.field("Short_Go", &M::Short_Go).required().field("ShortTarget", &M::ShortTarget);
    d.field("T13OPEN_Go", &M::T13OPEN_Go).required();
    // t7open names topen[7], the entry the constructor saves as KEY_T7OPEN, so this loop and the
    // one there must cover the same locks.
    for (int n = 1; n <= 25; ++n) d.field("t" + std::to_string(n) + "open", &M::topen, n);
    d.field("kakure_In", &M::kakure_In).field("BGM_In", &M::BGM_In);
    d.field("NoBack_In", &M::NoBack_In).field("NoBack2_In", &M::NoBack2_In).field("Back2_In", &M::Back2_In);
    d.field("audioSource", &M::audioSource).field("door", &M::door);
    d.field("wallNo", &M::wallNo).field("move", &M::move).required();
    d.field("LeftRightBack", &M::LeftRightBack).required();
    d.field("conect", &M::conect);
    d.link("conect2", &M::conect2, "ItemManager").link("conect3", &M::conect3, "ButtonPassManager");
    d.link("conect4", &M::conect4, "AdmobReward").link("conect5", &M::conect5, "ReviewManager");
    // AdmobReward2 is registered as a second name for the AdmobReward class, so it is the type
    // name that tells conect7 from conect4.
    d.link("conect6", &M::conect6, "AdMobBanner").link("conect7", &M::conect7, "AdmobReward2");
    d.field("Clear_fadeout", &M::Clear_fadeout).field("Clear_fadein", &M::Clear_fadein);
    d.field("BGM", &M::BGM).required();
    d.field("BGM2", &M::BGM2).field("Title_Clear", &M::Title_Clear);
    d.field("OPENURL_Gamen", &M::OPENURL_Gamen).field("OPENURL_Gamen2", &M::OPENURL_Gamen2);
    d.field("Congratulation", &M::Congratulation).field("DoorMove_Go", &M::DoorMove_Go);
    d.field("No_Back", &M::No_Back).required();
    d.field("Fade_Go", &M::Fade_Go).field("Fade2_Go", &M::Fade2_Go).field("Book1_Go", &M::Book1_Go);
    d.field("PMove_Go", &M::PMove_Go).required();
    d.field("DoorMove_Sp", &M::DoorMove_Sp).field("Fade_Sp", &M::Fade_Sp).field("Fade2_Sp", &M::Fade2_Sp);
    d.field("Book1_Sp", &M::Book1_Sp);
    d.field("unlock", &M::unlock).field("open", &M::open).field("get", &M::get).field("push1", &M::push1);
    d.field("push2", &M::push2).field("lastunlock", &M::lastunlock).field("tetugousi_Oto", &M::tetugousi_Oto);
    d.field("book_Oto", &M::book_Oto).field("Gi_Oto", &M::Gi_Oto).field("Kusa_Oto", &M::Kusa_Oto);
    d.field("Kan_Oto", &M::Kan_Oto).field("Kami_Oto", &M::Kami_Oto).field("Ki_Oto", &M::Ki_Oto);
    d.field("Zabuton_Oto", &M::Zabuton_Oto).field("Husuma_Oto", &M::Husuma_Oto).field("Kisimi_Oto", &M::Kisimi_Oto);
    d.field("Hineri_Oto", &M::Hineri_Oto).field("door_Oto", &M::door_Oto);
    d.field("LIGHT_Go", &M::LIGHT_Go).field("TV", &M::TV).field("TV_Sp", &M::TV_Sp);
    d.field("Make_Go", &M::Make_Go).field("Yazi1_Go", &M::Yazi1_Go).field("Yazi2_Go", &M::Yazi2_Go);
    d.field("Make_In", &M::Make_In).field("Make_Sp", &M::Make_Sp);

    d.handler("All", &M::All);
    // The groups below add their own fields, handlers or steps to the same table, so a name must
    // not be used twice among them.
    describeLocks(d);
    describeNavigation(d);
    describeSequences(d);
    describeMenu(d);
    d.step("Display", &M::Display).step("GAMESCENE", &M::GAMESCENE);
}

// Loading comes first because update saves on each run: a save before the load would overwrite the
// stored progress with the starting values. The first view depends on conect2->omk_In, so
// ItemManager must hold its saved value by then, or a game that had entered the bonus stage would
// open at MAE.
void MoveManager::start() {
    // 1. Lock flags and kakure_In from the store.
    saved_.load(engine().store());
    // 2. Our own sound player.
    audioSource = engine().soundPlayer(object());
    // 3. The other managers were bound by name when the scene loaded (conect2 .. conect7).
    // 4.-5. The first view: the bonus stage once it was entered, else the front of the house.
    wallNo = std::string(openingView(conect2->omk_In != 0));
    Display();
    // 6. A light already switched on keeps its sequence running from the very start.
    if (holds(kLightsRun.condition(), *this, *conect2)) LIGHT_1();
}

// Since the flags are saved on each run, code that changes one only has to set the field.
void MoveManager::update() {
    // The position is set anew on each run, so a move made elsewhere lasts only until the next
    // update.
    PMove_Go->setLocalPosition({2000, 312, 0});
    saved_.save(engine().store());
    LeftRightBack->setLocalPosition(barPositionFor(wallNo));
    // Two tests instead of an else: a value other than 0 or 1 leaves the music as it is.
    if (BGMOFF_In == 1) BGM->setActive(false);
    if (BGMOFF_In == 0) BGM->setActive(true);
    // One flag of the three is enough to show the object, and it goes away only when none of them
    // is 1. The middle one belongs to ItemManager.
    No_Back->setActive(NoBack_In == 1 || conect2->NoBack_In == 1 || NoBack2_In == 1);

    const engine::Image* page = Kouryaku_Go->image();
    // The first button hides on the first page and the second on the last one, judged by the
    // picture on show and not by KouryakuPage_In. With no image both buttons are active.
    KouryakuPageButton1_Go->setActive(!(page && page->shows(Kouryaku_Sp, 0)));
    KouryakuPageButton2_Go->setActive(!(page && page->shows(Kouryaku_Sp, lastHintPage(*this))));
    T13OPEN_Go->setActive(topen[kT13OpenLock] == 1);
}

// start, composeFirstFrame and the export's "opening_view" all take the first view from here, so
// they cannot drift apart.
std::string_view openingView(bool bonusEntered) { return bonusEntered ? kBonusStage : "MAE"; }

namespace {
// Composes `scene` with its panel at `view`'s cell; false (nothing composed) without either.
bool composeAt(engine::Scene& scene, std::string_view view, std::vector<engine::DrawItem>& out) {
    const engine::Object* managers = scene.find(MoveManager::kType);
    const MoveManager* m = managers ? managers->component<MoveManager>() : nullptr;
    std::optional<ViewCell> cell = findView(view);
    // All the checks come before the panel moves, so a failure leaves both the scene and `out`
    // untouched.
    if (!m || !m->move || !cell) return false;
    // The panel is moved for the picture alone and put back: the scene stays as it was.
    const engine::Vec3 laid = m->move->localPosition();
    m->move->setLocalPosition(panelPositionFor(cell->row, cell->column));
    engine::composeDrawList(scene, out);
    m->move->setLocalPosition(laid);
    return true;
}
}  // namespace

// The bonus flag is read straight from the store, with 0 when the key is missing, so the picture
// can be made before start has loaded anything. If the view cannot be placed, the scene is drawn
// as it is laid out.
void composeFirstFrame(engine::Scene& scene, const engine::ProgressStore& store, std::vector<engine::DrawItem>& out) {
    if (!composeAt(scene, openingView(store.get(ItemManager::kBonusEnteredKey, 0) == 1), out))
        engine::composeDrawList(scene, out);
}

// Here an unknown view empties the list instead of falling back to the scene as laid out, so that
// a caller does not take some other picture for the view it asked for.
void composeView(engine::Scene& scene, std::string_view view, std::vector<engine::DrawItem>& out) {
    if (!composeAt(scene, view, out)) out.clear();
}

void MoveManager::All() { saved_.clear(); }

void MoveManager::GAMESCENE() { engine().loadScene("GameScene"); }

}  // namespace game
