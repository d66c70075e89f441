// The frame tables of the game scene's sequences and the one stepper that plays them; the exit
// doors, the book and the end panel's buttons. Game layer (sequences/).
#include "sequences/frames.h"

#include <array>
#include <string>

#include "state/ad_components.h"
#include "state/move_manager.h"
#include "state/item_manager.h"
#include "platform/engine.h"

namespace game {

namespace {

using M = MoveManager;
using Steps = std::vector<engine::Step<MoveManager>>;

// Every step a frame schedules, by the exact name its delayed call looks up.
const Steps kFade = engine::numberedSteps<MoveManager>("FADE_", 1, 26);
const Steps kFade2 = engine::numberedSteps<MoveManager>("FADE2_", 1, 26);
const Steps kLight = engine::numberedSteps<MoveManager>("LIGHT_", 1, 7);
const Steps kTv = engine::numberedSteps<MoveManager>("TV_", 1, 9);
const Steps kUe = engine::numberedSteps<MoveManager>("MUE_", 1, 7);
const Steps kSita = engine::numberedSteps<MoveManager>("MSITA_", 1, 7);
const Steps kMove = engine::numberedSteps<MoveManager>("MOVE_", 1, 5);
const engine::Step<MoveManager> kClearDisplay{"CLEAR_Display"};
const engine::Step<MoveManager> kCongratulation{"congratulation"};
const engine::Step<MoveManager> kOpenUrl{"OPENURL"};

// The paw's code opens the hand puzzle's lock through that lock's own unlock handler, so that its
// conditions hold here too; a handle, so that a renamed unlock stops the game at start-up.
const engine::Step<MoveManager> kCatLockUnlock{"AButton_Pass_Open2"};

constexpr double kFadeStep = 0.02;  // 27 frames: the cover darkens, the view switches, it clears
constexpr double kPawStep = 0.05;
constexpr double kFrameSwingStep = 0.2;
constexpr double kLatchDelay = 0.18;    // the latch clicks before the frame swings
constexpr double kLightStep = 1;
constexpr double kDoorToClear = 4.5;    // the cover holds the screen before the clear screen
constexpr double kClearToCongratulation = 4;
constexpr double kCongratulationToPanel = 2;

// --- what the frames do besides pictures ---

void handMoved(M& m, bool up) {
    HandCode code = afterHandMove(m.Make_In, up);
    m.Make_In = code.next;
    if (code.opensLock) m.classInfo().step(kCatLockUnlock.name())->run(m);
}

void handMovedUp(M& m) { handMoved(m, true); }
void handMovedDown(M& m) { handMoved(m, false); }

void clearScreen(M& m) {
    if (m.Title_Clear) m.Title_Clear->setLocalPosition({500, 0, 0});
}

// After an exit door the advert gates lead to the bonus stage, and the banner goes for good.
void endingBegun(M& m, bool bonusGateToo) {
    m.conect4->clear_In = 1;
    if (bonusGateToo) m.conect7->clear_In = 1;
    m.conect6->PushdestroyButton();
}

// --- the tables ---

// The 27 frames of a fade: pictures 0, 1 .. 13, 12 .. 1, 0, the cover flag on for its whole run,
// and `darkest` at picture 13.
std::vector<Frame> fade(std::string_view starter, const Steps& steps, engine::Object* M::*image,
                        engine::PictureList M::*pictures, Frame::Action darkest) {
    std::vector<Frame> rows;
    for (int n = 0; n <= 26; ++n) {
        Frame f{.name = n == 0 ? starter : std::string_view(steps[std::size_t(n - 1)].name()),
                .image = image, .pictures = pictures, .picture = n <= 13 ? n : 26 - n};
        if (n == 0) f.noBack2 = 1;
        if (n == 13) f.then = darkest;
        if (n == 26) f.noBack2 = 0;
        if (n < 26) f.next = &steps[std::size_t(n)], f.delay = kFadeStep;
        rows.push_back(f);
    }
    return rows;
}

// The lamp: one bulb at a time in the order 0, 1, 2, 3, 0, 2, then a dark second, for ever.
std::vector<Frame> lights() {
    constexpr std::array<std::array<int, 2>, 7> kOnOff = {{{0, Frame::kKeep}, {1, 0}, {2, 1}, {3, 2}, {0, 3}, {2, 0},
                                                           {Frame::kKeep, 2}}};
    std::vector<Frame> rows;
    for (std::size_t i = 0; i < kOnOff.size(); ++i)
        rows.push_back({.name = kLight[i].name(), .lightOn = kOnOff[i][0], .lightOff = kOnOff[i][1],
                        .next = &kLight[(i + 1) % kLight.size()], .delay = kLightStep});
    return rows;
}

// The television: sun, sun, moon, moon, sun for a second each, static between them, then dark.
std::vector<Frame> television() {
    constexpr std::array<std::array<double, 2>, 10> kPictureFor = {
        {{1, 1}, {3, 0.5}, {1, 1}, {3, 0.5}, {2, 1}, {3, 0.5}, {2, 1}, {3, 0.5}, {1, 1}, {0, 0}}};
    std::vector<Frame> rows;
    for (std::size_t i = 0; i < kPictureFor.size(); ++i) {
        Frame f{.name = i == 0 ? "AAATV_ON" : std::string_view(kTv[i - 1].name()), .image = &M::TV,
                .pictures = &M::TV_Sp, .picture = int(kPictureFor[i][0])};
        if (i == 0) {
            f.when = FieldIs{"ItemManager.item_Flame_Set", 5};  // the remote in hand
            f.noBack = 1, f.sound = &M::push2;
        }
        if (i + 1 < kPictureFor.size()) f.next = &kTv[i], f.delay = kPictureFor[i][1];
        else f.noBack = 0;
        rows.push_back(f);
    }
    return rows;
}

// One move of the paw: eight pictures 0.05 s apart, up (1 .. 7, 0) or down (7 .. 1, 0), the
// arrows hidden while it moves, and the code step at its end.
std::vector<Frame> paw(std::string_view starter, const Steps& steps, bool up) {
    std::vector<Frame> rows;
    for (int n = 0; n <= 7; ++n) {
        Frame f{.name = n == 0 ? starter : std::string_view(steps[std::size_t(n - 1)].name()), .image = &M::Make_Go,
                .pictures = &M::Make_Sp, .picture = n == 7 ? 0 : up ? n + 1 : 7 - n};
        if (n == 0) f.noBack = 1, f.arrows = 0, f.sound = &M::push1;
        if (n < 7) f.next = &steps[std::size_t(n)], f.delay = kPawStep;
        if (n == 7) {
            f.noBack = 0, f.arrows = 1;
            f.then = up ? handMovedUp : handMovedDown;
        }
        rows.push_back(f);
    }
    return rows;
}

// The frame of the lock box swings aside: the latch clicks, then five pictures 0.2 s apart.
std::vector<Frame> swingingFrame() {
    std::vector<Frame> rows{{.name = "AButton_Move", .sound = &M::open, .next = &kMove[0], .delay = kLatchDelay}};
    for (int n = 1; n <= 5; ++n) {
        Frame f{.name = kMove[std::size_t(n - 1)].name(), .image = &M::DoorMove_Go, .pictures = &M::DoorMove_Sp,
                .picture = n};
        if (n == 1) f.sound = &M::Gi_Oto, f.then = [](M& m) { m.Display(); };
        if (n < 5) f.next = &kMove[std::size_t(n)], f.delay = kFrameSwingStep;
        rows.push_back(f);
    }
    return rows;
}

// The exit doors: each acts only once its lock is open; the second leaves the bonus gate alone.
std::vector<Frame> exitDoors() {
    auto door = [](std::string_view name, FieldIs open, Frame::Action then) {
        return Frame{.name = name, .when = open, .reveal = &M::Clear_fadeout, .next = &kClearDisplay,
                     .delay = kDoorToClear, .then = then};
    };
    return {door("AApushButton_Door", {"MoveManager.t20open"},
                 [](M& m) { endingBegun(m, true); }),
            door("AAAApushButton_Door2", {"MoveManager.t21open"},
                 [](M& m) { endingBegun(m, false); })};
}

// The ending: the clear screen, 4 s later the congratulation, 2 s later the end panel.
std::vector<Frame> ending() {
    return {{.name = kClearDisplay.name(), .reveal = &M::Clear_fadein, .next = &kCongratulation,
             .delay = kClearToCongratulation, .then = clearScreen},
            {.name = kCongratulation.name(), .reveal = &M::Congratulation, .next = &kOpenUrl,
             .delay = kCongratulationToPanel},
            {.name = kOpenUrl.name(), .reveal = &M::OPENURL_Gamen2}};
}

struct Tables {
    std::vector<Frame> starters, steps;
    std::size_t lightStart = 0;  // LIGHT_1 among the steps

    // A sequence's first row is its starter when a control calls it, else a step like the rest.
    void add(std::vector<Frame> rows, bool firstIsStarter = true) {
        auto it = rows.begin();
        if (firstIsStarter) starters.push_back(*it++);
        steps.insert(steps.end(), it, rows.end());
    }
};

const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        t.add(fade("AAAFADE_0", kFade, &M::Fade_Go, &M::Fade_Sp, [](M& m) { m.passDoor(); }));
        t.add(fade("AAAFADE2_0", kFade2, &M::Fade2_Go, &M::Fade2_Sp, [](M& m) { m.Display(); }));
        t.lightStart = t.steps.size();
        t.add(lights(), false);  // LIGHT_1 is started by the game itself, never by a control
        t.add(television());
        t.add(paw(kPawUp, kUe, true));
        t.add(paw(kPawDown, kSita, false));
        t.add(swingingFrame());
        for (const Frame& door : exitDoors()) t.starters.push_back(door);
        t.add(ending(), false);
        return t;
    }();
    return t;
}

void show(engine::Object* o, bool shown) {
    if (o) o->setActive(shown);
}

void showLight(M& m, int entry, bool shown) {
    if (entry >= 0 && std::size_t(entry) < m.LIGHT_Go.size()) show(m.LIGHT_Go[std::size_t(entry)], shown);
}

// The book: ten pages forward in a circle; back down to the first, and from it to the second.
struct BookTurn {
    std::string_view name;
    bool forward;
};
constexpr std::array<BookTurn, 2> kBookTurns = {{{"AAPush_Book1_1", true}, {"AAPush_Book1_2", false}}};

void turnBook(M& m, const BookTurn& turn) {
    if (engine::Image* page = m.Book1_Go ? m.Book1_Go->image() : nullptr) {
        for (int n = 0; n < 10; ++n)
            if (page->shows(m.Book1_Sp, n)) {
                page->show(m.Book1_Sp, bookPageAfter(n, turn.forward));
                break;
            }
    }
    m.audioSource->playOneShot(m.book_Oto);  // a page on none of the ten still rustles
}

}  // namespace

const std::vector<Frame>& starterFrames() { return tables().starters; }
const std::vector<Frame>& stepFrames() { return tables().steps; }

void runFrame(MoveManager& m, const Frame& f) {
    if (f.when && !holds(f.when->condition(), m, *m.conect2)) return;  // a starter that does not apply does nothing at all
    if (f.image && f.picture != Frame::kKeep)
        if (engine::Image* image = (m.*f.image) ? (m.*f.image)->image() : nullptr) image->show(m.*f.pictures, f.picture);
    showLight(m, f.lightOff, false);
    showLight(m, f.lightOn, true);
    if (f.reveal) show(m.*f.reveal, true);
    if (f.noBack != Frame::kKeep) m.NoBack_In = f.noBack;
    if (f.noBack2 != Frame::kKeep) m.NoBack2_In = f.noBack2;
    if (f.arrows != Frame::kKeep) show(m.Yazi1_Go, f.arrows == 1), show(m.Yazi2_Go, f.arrows == 1);
    if (f.sound) m.audioSource->playOneShot(m.*f.sound);
    if (f.next) m.invoke(*f.next, f.delay);
    if (f.then) f.then(m);
}

HandCode afterHandMove(int makeIn, bool up) {
    // Make_In before (0..4) -> after; any other value counts as a fresh start.
    constexpr std::array<int, 5> kAfterUp = {1, 1, 1, 4, 4};
    constexpr std::array<int, 5> kAfterDown = {0, 2, 3, 0, 0};
    if (makeIn < 0 || makeIn > 4) makeIn = 0;
    return {up ? kAfterUp[std::size_t(makeIn)] : kAfterDown[std::size_t(makeIn)], up && makeIn == 4};
}

int bookPageAfter(int page, bool forward) { return forward ? (page + 1) % 10 : page == 0 ? 1 : page - 1; }

void MoveManager::LIGHT_1() { runFrame(*this, tables().steps[tables().lightStart]); }

void describeSequences(engine::Describe<MoveManager>& d) {
    // A starter is a step as well, so that the game starts one through a checked handle (the doors
    // start the view-change fade).
    d.handlers(starterFrames(), runFrame).steps(starterFrames(), runFrame).steps(stepFrames(), runFrame);
    d.handlers(kBookTurns, turnBook);
    d.field("StorePage_Url", &M::StorePage_Url);
    // The end panel: the store page in the browser (https:// only), or back to the title.
    d.handler("AAPush_Review", [](M& m) { m.engine().browser().open(m.StorePage_Url); });
    d.handler("AAPush_Another", [](M& m) { m.engine().loadScene("TitleScene"); });
}

}  // namespace game
