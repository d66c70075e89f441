// MoveManager: the game scene's central manager. It holds the current view and the lock flags,
// runs the scene's start-up and frame loop, and carries the handlers and steps of navigation,
// locks, timed sequences, menu, hints, bonus stage and ending. Game layer, shared state (state/); its methods
// are defined in the folder of the subsystem they belong to.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/saved_fields.h"
#include "platform/component.h"
#include "platform/draw_list.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/services.h"

namespace game {

class ItemManager;
class ButtonPassManager;
class AdmobReward;
class ReviewManager;
class AdMobBanner;

class MoveManager : public engine::Component {
public:
    static constexpr const char* kType = "MoveManager";
    static void describe(engine::Describe<MoveManager>& d);

    MoveManager();

    // Fields, in the game's declaration order. Objects end in _Go, picture lists in _Sp.
    engine::Object* Sitatana_Go = nullptr;
    engine::Object* Menu_Go = nullptr;
    engine::Object* KouryakuCheck_Go = nullptr;
    engine::Object* Kouryaku_Go = nullptr;
    engine::Object* BGMON_Go = nullptr;
    engine::Object* BGMOFF_Go = nullptr;
    engine::Object* KouryakuPageButton1_Go = nullptr;
    engine::Object* KouryakuPageButton2_Go = nullptr;
    engine::Object* OmkCheck_Go = nullptr;
    engine::Object* OmkFade_Go = nullptr;
    engine::PictureList Kouryaku_Sp;
    // Each hint page keeps its answer under a cover until the player asks for it: the cover is a
    // control over the answer's place, the answer an image showing the page's entry of its list.
    engine::Object* KouryakuCover_Go = nullptr;
    engine::Object* KouryakuAnswer_Go = nullptr;
    engine::PictureList KouryakuAnswer_Sp;
    int BGMOFF_In = 0;
    int KouryakuPage_In = 0;
    std::array<int, 5> Short_In{};  // Short_In1 .. Short_In4 at 1..4
    engine::Object* Short_Go = nullptr;
    int ShortTarget = 3;  // the taps each hidden counter needs (and its cap); a scene setting
    engine::Object* T13OPEN_Go = nullptr;
    static constexpr int kT13OpenLock = 13;  // the lock whose opening shows T13OPEN_Go
    std::array<int, 26> topen{};  // t1open .. t25open at 1..25: lock N open
    int kakure_In = 0;
    int BGM_In = 0;
    int NoBack_In = 0;
    int NoBack2_In = 0;
    int Back2_In = 0;
    engine::SoundPlayer* audioSource = nullptr;
    int door = 0;
    std::string wallNo;
    engine::Object* move = nullptr;
    engine::Object* LeftRightBack = nullptr;
    engine::Object* conect = nullptr;  // declared, never set
    // The other managers, bound by name when the scene loads; the game reaches them through these.
    engine::Link<ItemManager> conect2;
    engine::Link<ButtonPassManager> conect3;
    engine::Link<AdmobReward> conect4;
    engine::Link<ReviewManager> conect5;
    engine::Link<AdMobBanner> conect6;
    engine::Link<AdmobReward> conect7;  // the bonus gate: the same class on "AdmobReward2"
    engine::Object* Clear_fadeout = nullptr;
    engine::Object* Clear_fadein = nullptr;
    engine::Object* BGM = nullptr;
    engine::Object* BGM2 = nullptr;
    engine::Object* Title_Clear = nullptr;
    engine::Object* OPENURL_Gamen = nullptr;
    engine::Object* OPENURL_Gamen2 = nullptr;
    engine::Object* Congratulation = nullptr;
    engine::Object* DoorMove_Go = nullptr;
    engine::Object* No_Back = nullptr;
    engine::Object* Fade_Go = nullptr;
    engine::Object* Fade2_Go = nullptr;
    engine::Object* Book1_Go = nullptr;
    engine::Object* PMove_Go = nullptr;
    engine::PictureList DoorMove_Sp;
    engine::PictureList Fade_Sp;
    engine::PictureList Fade2_Sp;
    engine::PictureList Book1_Sp;
    engine::Sound unlock, open, get, push1, push2, lastunlock, tetugousi_Oto, book_Oto, Gi_Oto, Kusa_Oto, Kan_Oto,
        Kami_Oto, Ki_Oto, Zabuton_Oto, Husuma_Oto, Kisimi_Oto, Hineri_Oto, door_Oto;
    std::vector<engine::Object*> LIGHT_Go;
    engine::Object* TV = nullptr;
    engine::PictureList TV_Sp;
    engine::Object* Make_Go = nullptr;
    engine::Object* Yazi1_Go = nullptr;
    engine::Object* Yazi2_Go = nullptr;
    int Make_In = 0;
    engine::PictureList Make_Sp;
    std::string StorePage_Url;  // the game's store page, a scene setting

    // Public handlers.
    void All();
    // Called by the advert gates when their advert closes (menu/).
    void AAAAKouryaku_Open();
    void AAAAOmkPlay();
    void AAAAShortCheck();

    // Steps (run directly or by delayed calls).
    void Display();
    // Through the door the current view leads to (views/): the view-change fade's darkest frame.
    void passDoor();
    void GAMESCENE();
    void LIGHT_1();

    const SavedFields& saved() const { return saved_; }

    void start() override;
    void update() override;

private:
    void play(const engine::Sound& sound) { audioSource->playOneShot(sound); }

    SavedFields saved_;
};

// The view a game opens on: the bonus stage once the player has entered it, else the front of the
// house.
std::string_view openingView(bool bonusEntered);

// What `scene` will show in its first frame, composed from a copy built ahead and not yet started,
// for the front ends that prepare pictures before they are needed. The game scene's file lays its
// panel on the bonus stage; the game opens on the view the saved progress says.
void composeFirstFrame(engine::Scene& scene, const engine::ProgressStore& store, std::vector<engine::DrawItem>& out);

// What `scene` shows with `view` on screen and everything else as it stands: the panel is moved to
// the view's cell for the composition and put back. Empty for a view without a cell or a scene
// without the game's panel.
void composeView(engine::Scene& scene, std::string_view view, std::vector<engine::DrawItem>& out);

}  // namespace game
