// MoveManager's menu, hint-page, bonus-stage and shortcut handlers: one table of plain handlers,
// and two small families (the page buttons, the four hidden counters) read by one worker each.
// Game layer (menu/).
#include "menu/menu.h"

#include <algorithm>

#include "state/ad_components.h"
#include "state/move_manager.h"
#include "state/item_manager.h"
#include "platform/engine.h"

namespace game {
namespace {
const engine::Step<MoveManager> kGameScene{"GAMESCENE"};
constexpr double kBonusReload = 3.0;  // the cover stays this long before the bonus stage loads

void play(MoveManager& m, const engine::Sound& sound) { m.audioSource->playOneShot(sound); }
AdmobReward& hintGate(MoveManager& m) { return *m.conect4; }
AdmobReward& bonusGate(MoveManager& m) { return *m.conect7; }

// A page opens with its nudge showing and its answer covered; the cover's tap shows the answer.
// A scene without the cover shows its pages whole.
void coverAnswer(MoveManager& m, bool covered) {
    if (!m.KouryakuCover_Go || !m.KouryakuAnswer_Go) return;
    m.KouryakuCover_Go->setActive(covered);
    m.KouryakuAnswer_Go->setActive(!covered);
    if (engine::Image* answer = m.KouryakuAnswer_Go->image()) answer->show(m.KouryakuAnswer_Sp, m.KouryakuPage_In);
}

struct Handler {
    const char* name;
    void (*run)(MoveManager&);
};

const Handler kHandlers[] = {
    {"AAAAMenu_open",
     [](MoveManager& m) {
         m.Menu_Go->setActive(true);
         play(m, m.Kan_Oto);
     }},
    {"AAAAMenu_close",
     [](MoveManager& m) {
         m.Menu_Go->setActive(false);
         play(m, m.Kan_Oto);
     }},
    // The music itself follows in the next frame (the frame loop shows or hides BGM).
    {"AAAABGM_ONOFF",
     [](MoveManager& m) {
         m.BGMOFF_In = m.BGMOFF_In != 0 ? 0 : 1;
         m.BGMON_Go->setActive(m.BGMOFF_In == 0);
         m.BGMOFF_Go->setActive(m.BGMOFF_In == 1);
     }},
    // Open at once after a watched advert, without adverts, or in the bonus stage; else ask first.
    // The page sound plays either way, so an opening at once plays it twice.
    {"AAAAKouryaku_Check",
     [](MoveManager& m) {
         if (engine::holds(hintsAtOnce(), m.scene()))
             m.AAAAKouryaku_Open();
         else
             m.KouryakuCheck_Go->setActive(true);
         play(m, m.Kami_Oto);
     }},
    {"AAAAKouryaku_Open", [](MoveManager& m) { m.AAAAKouryaku_Open(); }},
    {"AAAAKouryakuAnswer",
     [](MoveManager& m) {
         coverAnswer(m, false);
         play(m, m.Kami_Oto);
     }},
    {"AAAAKouryaku_Minai",
     [](MoveManager& m) {
         m.KouryakuCheck_Go->setActive(false);
         play(m, m.Kami_Oto);
     }},
    // The same control then asks the hint gate to show its advert; closing it opens the pages.
    {"AAAAKouryaku_Miru",
     [](MoveManager& m) {
         m.NoBack_In = 0;
         m.KouryakuCheck_Go->setActive(false);
     }},
    // Closing the pages closes the gate again: the next look costs another advert.
    {"AAAAKouryaku_Close",
     [](MoveManager& m) {
         m.Kouryaku_Go->setActive(false);
         play(m, m.Kami_Oto);
         hintGate(m).Kouryaku_In = 0;
     }},
    {"AAAAOmkCheck",
     [](MoveManager& m) {
         if (engine::holds(bonusAtOnce(), m.scene())) {
             m.AAAAOmkPlay();
             return;
         }
         m.OmkCheck_Go->setActive(true);
         play(m, m.Kami_Oto);
     }},
    {"AAAAOmkMiss",
     [](MoveManager& m) {
         m.OmkCheck_Go->setActive(false);
         play(m, m.Kami_Oto);
     }},
    {"AAAAOmkPlay", [](MoveManager& m) { m.AAAAOmkPlay(); }},
    {"AAAAShortCheck", [](MoveManager& m) { m.AAAAShortCheck(); }},
    // A tester's way past the adverts and the first lock, for the rest of this scene.
    {"AAAAShortOk",
     [](MoveManager& m) {
         hintGate(m).LoadMiss = 1;
         bonusGate(m).LoadMiss = 1;
         m.topen[kShortcutOpens] = 1;
     }},
    {"AAAAShortModori",
     [](MoveManager& m) {
         m.Short_Go->setActive(false);
         for (int n = 1; n <= 4; ++n) m.Short_In[std::size_t(n)] = 0;
     }},
};

// The previous and next page buttons. The frame loop hides each at its end of the pages.
struct PageButton {
    const char* name;
    int step;
};
const PageButton kPageButtons[] = {{"AAAAKouryakuPage1", -1}, {"AAAAKouryakuPage2", +1}};

void turnPage(MoveManager& m, const PageButton& button) {
    // The frame loop hides a button at its end of the pages, but a press can come before it does
    // (or a control the scene binds elsewhere): the page stays one of the pages.
    m.KouryakuPage_In = std::clamp(m.KouryakuPage_In + button.step, 0, lastHintPage(m));
    if (engine::Image* page = m.Kouryaku_Go->image()) page->show(m.Kouryaku_Sp, m.KouryakuPage_In);
    coverAnswer(m, true);
    play(m, m.Kami_Oto);
}

// The four hidden counters: each counts only once the one before is full; the fourth, when full,
// checks whether the panel may open.
struct Counter {
    const char* name;
    int n;  // 1..4
};
const Counter kCounters[] = {{"AAAAShort1", 1}, {"AAAAShort2", 2}, {"AAAAShort3", 3}, {"AAAAShort4", 4}};

void count(MoveManager& m, const Counter& counter) {
    const int target = m.ShortTarget;
    int& mine = m.Short_In[std::size_t(counter.n)];
    if (counter.n == 4 && mine == target) {
        m.AAAAShortCheck();
        return;
    }
    bool previousFull = counter.n == 1 || m.Short_In[std::size_t(counter.n - 1)] == target;
    if (mine != target && previousFull) ++mine;
}
}  // namespace

const Condition& shortcutShown() {
    static const Condition shown = all({item(1, 0), lock(1, 0)});
    return shown;
}

const Condition& hintsAtOnce() {
    static const Condition once = any({Condition::fieldIs("AdmobReward.Kouryaku_In", 1), Condition::fieldIs("AdmobReward.LoadMiss", 1),
                                       flag("omk_In")});
    return once;
}

const Condition& bonusAtOnce() {
    static const Condition once = any({Condition::fieldIs("AdmobReward.LoadMiss", 1), Condition::fieldIs("AdmobReward2.LoadMiss", 1)});
    return once;
}

int lastHintPage(const MoveManager& m) { return std::max(0, int(m.Kouryaku_Sp.entries.size()) - 1); }

void describeMenu(engine::Describe<MoveManager>& d) {
    d.handlers(kHandlers, [](MoveManager& m, const Handler& h) { h.run(m); });
    d.handlers(kPageButtons, turnPage);
    d.handlers(kCounters, count);
}

// The page left open last time shows again: opening never turns the pages.
void MoveManager::AAAAKouryaku_Open() {
    Kouryaku_Go->setActive(true);
    coverAnswer(*this, true);
    play(Kami_Oto);
}

void MoveManager::AAAAOmkPlay() {
    OmkFade_Go->setActive(true);
    OmkCheck_Go->setActive(false);
    invoke(kGameScene, kBonusReload);
    // Saved by ItemManager's next frame, so a game killed during the wait still opens the bonus stage.
    conect2->omk_In = 1;
}

void MoveManager::AAAAShortCheck() {
    const int t = ShortTarget;
    bool full = Short_In[1] == t && Short_In[2] == t && Short_In[3] == t && Short_In[4] == t;
    if (full && holds(shortcutShown(), *this, *conect2)) Short_Go->setActive(true);
}

}  // namespace game
