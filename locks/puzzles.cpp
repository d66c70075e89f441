// The puzzle families as data: each family is one table (which lock guards it, its sound, its
// answer as rules or transitions) and one worker that every press handler of the family runs.
// Game layer (locks/).
#include "locks/puzzles.h"

#include <array>
#include <optional>
#include <string>

#include "state/move_manager.h"
#include "state/item_manager.h"
#include "state/button_pass_manager.h"
#include "locks/unlock_table.h"
#include "platform/engine.h"

namespace game {
namespace {

using B = ButtonPassManager;
using Sound = engine::Sound B::*;

// Lit keypad buttons and pressed pass buttons come back after this long.
constexpr double kFlashTime = 0.2;

// The handler of button `k` of a family whose handlers share `prefix` (`APush_Tentou1_` + 3).
std::string pressName(const std::string& prefix, int k) { return prefix + std::to_string(k); }

// Entry i of a scene list, or null when the scene gave a shorter one.
template <class V>
auto* entry(V& list, int i) {
    return i >= 0 && std::size_t(i) < list.size() ? &list[std::size_t(i)] : nullptr;
}
void setShown(std::vector<engine::Object*>& objects, int i, bool shown) {
    if (auto** o = entry(objects, i); o && *o) (*o)->setActive(shown);
}
int stateOf(std::vector<int>& state, int i) {
    int* v = entry(state, i);
    return v ? *v : 0;
}
void setState(std::vector<int>& state, int i, int value) {
    if (int* v = entry(state, i)) *v = value;
}
// A puzzle names the unlock handler it serves and stops once that row's lock is no longer shut.
bool guarded(const B& b, const char* unlock) {
    const UnlockRow* row = unlockRow(unlock);  // every guard names a row: describeLocks checks it
    return row && !holds(row->shut, *b.conect, *b.conect2);
}

// One press of a family: the handler's name, the puzzle's row and the button's entry.
struct Press {
    std::string name;
    int puzzle;
    int entry;
};

// ---- Order panels: the candle row and the push-in panels -------------------------------------
// Lit candles and pushed-in buttons stay until the panel's miss step puts them all back. After
// each press the set of lit (pressed) entries and the signal are matched against the rules.

struct OrderRule {
    unsigned lit;     // the set of lit entries, bit i for entry i
    int before;       // the signal it needs, or kAny
    int except;       // a signal that keeps the rule from matching, or kAny
    std::optional<FieldIs> condition;  // a further fact the rule needs, or none
    enum Effect { Set, Nothing, Miss } effect;
    int after;
};
constexpr int kAny = -1000;

struct OrderPanel {
    const char* missName;
    const char* pressPrefix;
    int buttons;
    int compared;  // entries 0..compared-1 make up the lit set
    const char* guard;  // the unlock handler whose lock, once open, stops the puzzle
    std::optional<FieldIs> acts;  // while it holds the panel reacts (the candles: no slot selected); none: always
    bool latching;    // a pressed button ignores presses; the sound plays even when guarded
    Sound sound;
    std::vector<engine::Object*>& (*objects)(B&);
    std::vector<int>& (*state)(B&);
    double missDelay;
    Counted<OrderRule, 7> rules;  // first match wins
};

constexpr unsigned kFirst(int n) { return (1u << n) - 1; }
constexpr unsigned bits(std::initializer_list<int> buttons) {
    unsigned set = 0;
    for (int b : buttons) set |= 1u << (b - 1);
    return set;
}
constexpr OrderRule set(unsigned lit, int before, int after) { return {lit, before, kAny, std::nullopt, OrderRule::Set, after}; }
constexpr OrderRule miss(unsigned lit, int except = kAny) { return {lit, kAny, except, std::nullopt, OrderRule::Miss, 0}; }
constexpr FieldIs kStringCut{"ItemManager.tama13_In"};
constexpr FieldIs kHandsEmpty{"ItemManager.item_Flame_Set", 0};

constexpr OrderPanel kOrderPanels[] = {
    {"Candle_Miss", "Push_Candle_", 6, 6, "AButton_Pass_Open1", kHandsEmpty, false, &B::fire,
     [](B& b) -> auto& { return b.Candle_Go; }, [](B& b) -> auto& { return b.Candle_In; }, 0.38,
     {{set(kFirst(1), kAny, 1), set(kFirst(2), 1, 2), set(kFirst(3), 2, 3), set(kFirst(4), 3, 4), set(kFirst(5), 4, 5),
      set(kFirst(6), 5, 6), miss(kFirst(6))}}},
    {"Osikomi1_Miss", "APush_Osikomi1_", 5, 5, "AAAAButton_Pass_Open9", std::nullopt, true, &B::Ki_Oto,
     [](B& b) -> auto& { return b.Osikomi_Go[0]; }, [](B& b) -> auto& { return b.Osikomi_In[0]; }, kFlashTime,
     {{set(bits({2}), 0, 1), set(bits({2, 4}), 1, 2), set(bits({1, 2, 4}), 2, 3), set(bits({1, 2, 3, 4}), 3, 4),
      set(kFirst(5), 4, 5), miss(kFirst(5), 5)}}},
    {"Osikomi2_Miss", "AAPush_Osikomi2_", 4, 6, "AAAAButton_Pass_Open17", std::nullopt, true, &B::Ki_Oto,
     [](B& b) -> auto& { return b.Osikomi_Go[1]; }, [](B& b) -> auto& { return b.Osikomi_In[1]; }, kFlashTime,
     {{set(bits({1}), 0, 1), set(bits({1, 4}), 1, 2), set(bits({1, 2, 4}), 2, 3),
      {kFirst(4), 3, kAny, kStringCut, OrderRule::Set, 4}, {kFirst(4), 4, kAny, std::nullopt, OrderRule::Nothing, 0},
      miss(kFirst(4))}}},
};

// The handle on each row's miss step, made from the same name the step is registered under.
template <class Rows, class Name>
std::vector<engine::Step<B>> stepsOf(const Rows& rows, Name name) {
    std::vector<engine::Step<B>> out;
    for (const auto& row : rows) out.emplace_back(name(row));
    return out;
}

const std::vector<engine::Step<B>> kOrderMisses = stepsOf(kOrderPanels, [](const OrderPanel& p) { return p.missName; });

void orderPress(B& b, const Press& press) {
    const OrderPanel& panel = kOrderPanels[press.puzzle];
    std::vector<int>& state = panel.state(b);
    if (panel.latching && stateOf(state, press.entry) != 0) return;  // already in: not even a sound
    if (guarded(b, panel.guard) || (panel.acts && !holds(panel.acts->condition(), *b.conect, *b.conect2))) {
        if (panel.latching) b.play(b.*panel.sound);
        return;
    }
    if (stateOf(state, press.entry) == 0) {
        setShown(panel.objects(b), press.entry, true);
        setState(state, press.entry, 1);
        if (!panel.latching) b.play(b.*panel.sound);  // a lit candle makes no second sound
    }
    unsigned lit = 0;
    for (int i = 0; i < panel.compared; ++i)
        if (stateOf(state, i) != 0) lit |= 1u << i;
    for (const OrderRule& rule : panel.rules) {
        if (rule.lit != lit) continue;
        if (rule.before != kAny && b.buttonNo != rule.before) continue;
        if (rule.except != kAny && b.buttonNo == rule.except) continue;
        if (rule.condition && !holds(rule.condition->condition(), *b.conect, *b.conect2)) continue;
        if (rule.effect == OrderRule::Set) b.buttonNo = rule.after;
        if (rule.effect == OrderRule::Miss) b.invoke(kOrderMisses[std::size_t(press.puzzle)], panel.missDelay);
        break;
    }
    if (panel.latching) b.play(b.*panel.sound);
}

void orderMiss(B& b, const OrderPanel& panel) {
    for (int i = 0; i < 6; ++i) {
        setState(panel.state(b), i, 0);
        setShown(panel.objects(b), i, false);
    }
    b.buttonNo = 0;
}

// ---- Toggle panels: each press switches one lamp; the target pattern sets the signal --------

struct TogglePanel {
    const char* pressPrefix;
    const char* guard;  // the unlock handler whose lock, once open, stops the puzzle
    Sound sound;
    Counted<int, 6> target;  // 1 on, 0 off, for each lamp compared (the first ones)
};

constexpr TogglePanel kTogglePanels[] = {
    {"APush_Tentou1_", "AAAButton_Pass_Open8", &B::push1, {{0, 1, 1, 0, 1}}},
    {"APush_Tentou2_", "AAAAButton_Pass_Open10", &B::push2, {{1, 1, 0, 1, 0, 1}}},
    {"Push_Tentou3_", "AButton_Pass_Open1", &B::push1, {{0, 0, 0, 0, 0, 0}}},
    {"Push_Tentou4_", "AButton_Pass_Open1", &B::push1, {{0, 0, 0, 0, 0, 0}}},
};

void togglePress(B& b, const Press& press) {
    const TogglePanel& panel = kTogglePanels[press.puzzle];
    if (guarded(b, panel.guard)) return;
    std::vector<int>& state = b.Tentou_In[std::size_t(press.puzzle)];
    bool on = stateOf(state, press.entry) == 0;
    setShown(b.Tentou_Go[std::size_t(press.puzzle)], press.entry, on);
    setState(state, press.entry, on ? 1 : 0);
    bool matches = true;
    for (int i = 0; i < panel.target.size(); ++i) matches = matches && stateOf(state, i) == panel.target[std::size_t(i)];
    if (matches) b.buttonNo = 1;
    b.play(b.*panel.sound);
}

// ---- Flash keypads: a pressed button lights for a moment; the signal moves by transitions ----

struct Keypad {
    const char* pressPrefix;
    const char* resetName;
    const char* guard;  // the unlock handler whose lock, once open, stops the puzzle
    Sound sound;
    Counted<Transition, 6> buttons;
};

constexpr Transition kTika4 = to({{2, 3}}, 0);
constexpr Keypad kKeypads[] = {
    {"APush_Tika1_", "TIKA1_MODORU", "AAAAButton_Pass_Open12", &B::push1,
     {{to({{4, 5}}, 1), to({{1, 2}}, 0), to({{2, 3}, {5, 6}}, 0), to({{3, 4}}, 0)}}},
    {"AAPush_Tika2_", "TIKA2_MODORU", "AAAAButton_Pass_Open16", &B::push1, {{to({{1, 2}, {4, 5}, {5, 6}}, 0), to({{0, 1}, {1, 1}, {2, 3}, {3, 4}}, 1)}}},
    {"AAPush_Tika3_", "TIKA3_MODORU", "AAAAButton_Pass_Open18", &B::Ki_Oto, {{to({{4, 5}, {5, 6}}, 0), to({{1, 2}, {2, 3}}, 0), to({{3, 4}}, 1)}}},
    {"Push_Tika4_", "TIKA4_MODORU", "AButton_Pass_Open1", &B::push1, {{kTika4, kTika4, kTika4, kTika4, kTika4, kTika4}}},
};

const std::vector<engine::Step<B>> kKeypadResets = stepsOf(kKeypads, [](const Keypad& k) { return k.resetName; });

void keypadPress(B& b, const Press& press) {
    const Keypad& pad = kKeypads[press.puzzle];
    if (!guarded(b, pad.guard)) {
        setShown(b.Tika_Go[std::size_t(press.puzzle)], press.entry, true);
        b.invoke(kKeypadResets[std::size_t(press.puzzle)], kFlashTime);
        b.play(b.*pad.sound);
    }
    // The count moves even once the keypad's lock is open.
    b.buttonNo = pad.buttons[std::size_t(press.entry)](b.buttonNo);
}

void keypadReset(B& b, int puzzle) {
    for (int i = 0; i < kKeypads[puzzle].buttons.size(); ++i) setShown(b.Tika_Go[std::size_t(puzzle)], i, false);
}

// ---- Button passes: an image of two to four buttons; a press shows it held down a moment ----

struct ButtonPass {
    Counted<const char*, 4> presses;  // the handlers of buttons 1, 2, ...
    const char* resetName;
    Sound sound;
    Counted<Transition, 4> buttons;  // one per press handler
};

constexpr ButtonPass kButtonPasses[] = {
    {{{"AButton1_1", "AButtonPass1_2", "AButtonPass1_3"}}, "Button1_MODORU", &B::Ki_Oto,
     {{to({{3, 4}}, 1), to({{1, 2}, {2, 3}}, 0), to({{4, 5}, {5, 6}}, 0)}}},
    {{{"AButtonPass2_1", "AButtonPass2_2", "AButtonPass2_3", "AButtonPass2_4"}}, "Button2_MODORU", &B::push1,
     {{always(1), to({{1, 2}, {4, 5}}, 0), to({{2, 3}}, 0), to({{3, 4}}, 0)}}},
    {{{"ButtonPass3_1", "ButtonPass3_2"}}, "ButtonPass3_MODORU", &B::Ki_Oto,
     {{to({{0, 1}, {1, 2}, {2, 1}, {3, 1}, {4, 5}}, 1), to({{2, 3}, {3, 4}}, 0)}}},
    {{{"ButtonPass4_1", "ButtonPass4_2"}}, "ButtonPass4_MODORU", &B::Ki_Oto,
     {{to({{0, 1}, {1, 2}, {2, 1}, {3, 4}}, 1), to({{2, 3}, {4, 5}}, 0)}}},
};

// Each press handler has its transition.
constexpr bool passesComplete() {
    for (const ButtonPass& p : kButtonPasses)
        if (p.presses.size() != p.buttons.size()) return false;
    return true;
}
static_assert(passesComplete(), "a button pass has a press handler without a transition, or the other way round");

}  // namespace

std::size_t buttonPassCount() { return std::size(kButtonPasses); }
int buttonPassButtons(std::size_t pass) { return kButtonPasses[pass].presses.size(); }

namespace {

const std::vector<engine::Step<B>> kPassResets = stepsOf(kButtonPasses, [](const ButtonPass& p) { return p.resetName; });

void passPress(B& b, const Press& press) {
    const ButtonPass& pass = kButtonPasses[press.puzzle];
    engine::Object* image = b.Button_Go[std::size_t(press.puzzle)];
    const engine::PictureList& pictures = b.Button_Sp[std::size_t(press.puzzle)];
    if (!image || !image->image() || !image->image()->shows(pictures, 0)) return;  // still held down
    image->image()->show(pictures, press.entry + 1);
    b.play(b.*pass.sound);
    b.invoke(kPassResets[std::size_t(press.puzzle)], kFlashTime);
    b.buttonNo = pass.buttons[std::size_t(press.entry)](b.buttonNo);
}

void passReset(B& b, int puzzle) {
    engine::Object* image = b.Button_Go[std::size_t(puzzle)];
    if (image && image->image()) image->image()->show(b.Button_Sp[std::size_t(puzzle)], 0);
}

// ---- Picture dials: each tap steps a dial to the next picture of its cycle -------------------

struct DialSet {
    const char* pressPrefix;
    bool shared;  // Change sets: one list for every dial; Iroiro sets: a list per dial
    int index;    // in Change_Go / Change_Sp, or in Iroiro_Go / Iroiro_Sp
    int cycle;
    const char* guard;  // the unlock handler whose lock, once open, stops the puzzle
    Sound sound;
    Counted<int, 4> solution;  // the entry each dial must show, dial 1 first: one per dial
};

constexpr DialSet kDialSets[] = {
    {"APush_Change1_", true, 0, 4, "AButton_Pass_Open3", &B::Ki_Oto, {{0, 1, 3, 2}}},
    {"AAPush_Change2_", true, 1, 3, "AAAButton_Pass_Open6", &B::Ki_Oto, {{2, 1, 2}}},
    {"AAPush_Change3_", true, 2, 10, "AAAAButton_Pass_Open15", &B::push2, {{2, 9, 6}}},
    {"Push_Change4_", true, 3, 6, "AButton_Pass_Open1", &B::push1, {{5, 5, 5, 5}}},
    {"Push_Change5_", true, 4, 6, "AButton_Pass_Open1", &B::push1, {{5, 5, 5, 5}}},
    {"AAPush_Iroiro1_", false, 0, 4, "AAAAButton_Pass_Open13", &B::Sekizou_Oto, {{2, 3}}},
    {"AAPush_Iroiro2_", false, 1, 10, "AAAAButton_Pass_Open19", &B::push2, {{9, 1, 5}}},
    {"AAPush_Iroiro3_", false, 2, 4, "AAAAButton_Pass_Open20", &B::push1, {{3, 0, 1, 2}}},
    {"Push_Iroiro4_", false, 3, 6, "AButton_Pass_Open1", &B::push1, {{3, 5, 5, 5}}},
    {"Push_Iroiro5_", false, 4, 6, "AButton_Pass_Open1", &B::push1, {{3, 5, 5, 5}}},
    {"Push_Iroiro6_", false, 5, 6, "AButton_Pass_Open1", &B::push1, {{3, 5, 5, 5}}},
};
// The stone arrows, which the stone knob turns back: the first set with a list per dial.
constexpr std::size_t firstIroiroSet() {
    for (std::size_t i = 0; i < std::size(kDialSets); ++i)
        if (!kDialSets[i].shared && kDialSets[i].index == 0) return i;
    return std::size(kDialSets);
}
constexpr std::size_t kIroiro1 = firstIroiroSet();
static_assert(kIroiro1 < std::size(kDialSets), "the stone arrows have no dial set");

std::vector<engine::Object*>& dials(B& b, const DialSet& set) {
    return set.shared ? b.Change_Go[std::size_t(set.index)] : b.Iroiro_Go[std::size_t(set.index)];
}
const engine::PictureList& dialPictures(const B& b, const DialSet& set, int dial) {
    return set.shared ? b.Change_Sp[std::size_t(set.index)] : b.Iroiro_Sp[std::size_t(set.index * 4 + dial)];
}
engine::Image* dialImage(B& b, const DialSet& set, int dial) {
    engine::Object** o = entry(dials(b, set), dial);
    return o && *o ? (*o)->image() : nullptr;
}

void dialPress(B& b, const Press& press) {
    const DialSet& set = kDialSets[press.puzzle];
    if (guarded(b, set.guard)) return;
    // Pictures are compared by identity: the first of the cycle's entries that is the very
    // picture shown decides the next one; a picture outside the cycle stays.
    if (engine::Image* image = dialImage(b, set, press.entry)) {
        const engine::PictureList& pictures = dialPictures(b, set, press.entry);
        for (int i = 0; i < set.cycle; ++i)
            if (image->shows(pictures, i)) {
                image->show(pictures, (i + 1) % set.cycle);
                break;
            }
    }
    bool solved = true;
    for (int k = 0; k < set.solution.size(); ++k) {
        engine::Image* image = dialImage(b, set, k);
        solved = solved && image && image->shows(dialPictures(b, set, k), set.solution[std::size_t(k)]);
    }
    if (solved) b.buttonNo = 1;
    b.play(b.*set.sound);
}

// The press rows of one family: `count(row)` buttons per row, named by `name(row, k)`.
template <class Rows, class Count, class Name>
std::vector<Press> pressRows(const Rows& rows, Count count, Name name) {
    std::vector<Press> out;
    for (std::size_t p = 0; p < std::size(rows); ++p)
        for (int k = 1; k <= count(rows[p]); ++k) out.push_back({name(rows[p], k), int(p), k - 1});
    return out;
}

// A reset step per row of a family, by the row's own step name.
struct Reset {
    std::string name;
    int puzzle;
};
template <class Rows, class Name>
std::vector<Reset> resetRows(const Rows& rows, Name name) {
    std::vector<Reset> out;
    for (std::size_t p = 0; p < std::size(rows); ++p) out.push_back({name(rows[p]), int(p)});
    return out;
}

long long power(long long base, std::size_t exponent) {
    long long out = 1;
    for (std::size_t i = 0; i < exponent; ++i) out *= base;
    return out;
}

// The fewest presses that take the signal from 0 to each value it can reach, through `step`.
template <class Step>
std::vector<PuzzleAnswer> shortestPresses(int buttons, Step step) {
    std::array<std::vector<int>, 7> path;
    std::array<bool, 7> seen{};
    seen[0] = true;
    std::vector<int> todo{0};
    for (std::size_t i = 0; i < todo.size(); ++i)
        for (int e = 0; e < buttons; ++e) {
            int next = step(todo[i], e);
            if (next < 0 || next > 6 || seen[std::size_t(next)]) continue;
            seen[std::size_t(next)] = true;
            path[std::size_t(next)] = path[std::size_t(todo[i])];
            path[std::size_t(next)].push_back(e);
            todo.push_back(next);
        }
    std::vector<PuzzleAnswer> out;
    for (int signal = 1; signal <= 6; ++signal)
        if (seen[std::size_t(signal)])
            out.push_back({signal, path[std::size_t(signal)], power(buttons, path[std::size_t(signal)].size())});
    return out;
}

// The press handlers of one row, by entry.
template <class Row, class Name>
std::vector<std::string> pressNames(const Row& row, int count, Name name) {
    std::vector<std::string> out;
    for (int k = 1; k <= count; ++k) out.push_back(name(row, k));
    return out;
}

}  // namespace

std::vector<PuzzleInfo> puzzleTable() {
    auto byPrefix = [](const auto& row, int k) { return pressName(row.pressPrefix, k); };
    std::vector<PuzzleInfo> out;
    for (const OrderPanel& p : kOrderPanels) {
        // The rules that light one more entry, followed from an unlit panel and a zero signal.
        PuzzleAnswer answer{0, {}, 1};
        for (int k = 2; k <= p.buttons; ++k) answer.answers *= k;
        unsigned lit = 0;
        std::vector<Condition> needs;
        for (bool grew = true; grew;) {
            grew = false;
            for (int r = 0; r < p.rules.size() && !grew; ++r) {
                const OrderRule& rule = p.rules[std::size_t(r)];
                unsigned added = rule.lit & ~lit;
                bool one = added != 0 && (added & (added - 1)) == 0 && (rule.lit & lit) == lit;
                if (rule.effect != OrderRule::Set || !one || (rule.before != kAny && rule.before != answer.signal)) continue;
                int entry = 0;
                while (!(added & (1u << entry))) ++entry;
                answer.presses.push_back(entry);
                answer.signal = rule.after;
                if (rule.condition) needs.push_back(rule.condition->condition());
                lit = rule.lit;
                grew = true;
            }
        }
        answer.needs = all(std::move(needs));
        out.push_back({"order", pressNames(p, p.buttons, byPrefix), lockOpenedBy(p.guard), {answer}});
        out.back().acts = allOf({p.acts});
    }
    for (const TogglePanel& p : kTogglePanels) {
        PuzzleAnswer answer{1, {}, power(2, std::size_t(p.target.size()))};
        for (int i = 0; i < p.target.size(); ++i)
            if (p.target[std::size_t(i)] == 1) answer.presses.push_back(i);
        out.push_back({"toggle", pressNames(p, p.target.size(), byPrefix), lockOpenedBy(p.guard), {answer}});
    }
    for (const Keypad& k : kKeypads)
        out.push_back({"keypad", pressNames(k, k.buttons.size(), byPrefix), lockOpenedBy(k.guard),
                       shortestPresses(k.buttons.size(), [&](int s, int e) { return k.buttons[std::size_t(e)](s); })});
    for (const DialSet& set : kDialSets) {
        PuzzleAnswer answer{1, {}, power(set.cycle, std::size_t(set.solution.size()))};
        for (int k = 0; k < set.solution.size(); ++k)
            for (int t = 0; t < set.solution[std::size_t(k)]; ++t) answer.presses.push_back(k);
        PuzzleInfo info{"dials", pressNames(set, set.solution.size(), byPrefix), lockOpenedBy(set.guard), {answer}};
        info.cycle = set.cycle;
        out.push_back(std::move(info));
    }
    for (const ButtonPass& p : kButtonPasses)
        out.push_back({"pass",
                       pressNames(p, p.presses.size(), [](const ButtonPass& row, int k) { return std::string(row.presses[std::size_t(k - 1)]); }),
                       0, shortestPresses(p.presses.size(), [&](int s, int e) { return p.buttons[std::size_t(e)](s); })});
    return out;
}

void describePuzzles(engine::Describe<B>& d) {
    // Every guard names a row of the unlock table: a renamed or removed unlock stops the game here.
    auto checkGuards = [](const auto& rows) {
        for (const auto& row : rows)
            if (lockOpenedBy(row.guard) == 0)
                engine::describeError(std::string("a puzzle of ") + row.pressPrefix + " is guarded by \"" + row.guard +
                                      "\", which is no unlock handler");
    };
    checkGuards(kOrderPanels), checkGuards(kTogglePanels), checkGuards(kKeypads), checkGuards(kDialSets);
    auto byPrefix = [](const auto& row, int k) { return pressName(row.pressPrefix, k); };
    d.handlers(pressRows(kOrderPanels, [](const OrderPanel& p) { return p.buttons; }, byPrefix), orderPress);
    d.handlers(pressRows(kTogglePanels, [](const TogglePanel& p) { return p.target.size(); }, byPrefix), togglePress);
    d.handlers(pressRows(kKeypads, [](const Keypad& k) { return k.buttons.size(); }, byPrefix), keypadPress);
    d.handlers(pressRows(kDialSets, [](const DialSet& s) { return s.solution.size(); }, byPrefix), dialPress);
    d.handlers(pressRows(kButtonPasses, [](const ButtonPass& p) { return p.presses.size(); },
                         [](const ButtonPass& p, int k) { return std::string(p.presses[std::size_t(k - 1)]); }),
               passPress);

    // The miss steps are public too: a control may call them.
    auto misses = resetRows(kOrderPanels, [](const OrderPanel& p) { return p.missName; });
    auto miss = [](B& b, const Reset& r) { orderMiss(b, kOrderPanels[r.puzzle]); };
    d.steps(misses, miss).handlers(misses, miss);
    d.steps(resetRows(kKeypads, [](const Keypad& k) { return k.resetName; }),
            [](B& b, const Reset& r) { keypadReset(b, r.puzzle); });
    d.steps(resetRows(kButtonPasses, [](const ButtonPass& p) { return p.resetName; }),
            [](B& b, const Reset& r) { passReset(b, r.puzzle); });
}

void ButtonPassManager::Iroiro1Miss() {
    const DialSet& set = kDialSets[kIroiro1];
    for (int k = 0; k < set.solution.size(); ++k)
        if (engine::Image* image = dialImage(*this, set, k)) image->show(dialPictures(*this, set, k), 0);
}

}  // namespace game
