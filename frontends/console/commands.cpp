// The command table every front end runs. Front end (frontends/console), with no streams of its
// own, so that the web build carries none.
#include "frontends/console/commands.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/screen_words.h"
#include "platform/text_format.h"

namespace console {
namespace {

using engine::FieldKind;

// The most frames one `frame` or `wait` runs: more than four hours of play, a few seconds of work.
constexpr int kMaxFrames = 1'000'000;

// Thrown from any depth to refuse a command: Commands::execute catches it with every other
// std::exception and turns it into one "error: " line and a false result, so handlers need no
// error return of their own.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits at whitespace with no quoting, so no single word can hold a space; `set` on a string and
// `press` join their words again with one space each, and longer runs of spaces are lost. A blank
// line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    // isspace is undefined for a negative value, which a plain char holding a UTF-8 byte can be;
    // hence the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (auto at = line.begin(); at != line.end();) {
        at = std::find_if_not(at, line.end(), space);
        auto end = std::find_if(at, line.end(), space);
        // After trailing spaces both iterators stand at the line's end, and without this test an
        // empty word would be added.
        if (at != end) out.emplace_back(at, end);
        at = end;
    }
    return out;
}

// An argument as an error line repeats it: in quotes, and cut short (it can be any length).
std::string inQuotes(const std::string& text) { return "\"" + engine::shortText(text) + "\""; }

// Reads the whole of `text` as a T or throws; "12x" is refused, not read as 12. `what` completes
// the message, as in "is not an integer", so it carries its own article.
template <class T>
T number(const std::string& text, const char* what) {
    auto refuse = [&] { return CommandError(inQuotes(text) + " is not " + what); };
    auto outOfRange = [&] { return CommandError(inQuotes(text) + " is out of range for " + what); };
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        // strtod, not from_chars: the web toolchain's library has no floating-point from_chars.
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) throw refuse();
        char* end = nullptr;
        double read = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it can't use, so anything but the end of the text
        // means leftovers.
        if (end != text.c_str() + text.size()) throw refuse();
        // nan and inf read as numbers, but no position, time or alpha of the game can be one.
        if (!std::isfinite(read)) throw CommandError(inQuotes(text) + " is not a finite number");
        // Tested while still a double, since narrowing a value beyond float's range is undefined:
        // 1e39 is a finite double but lies above float's largest, about 3.4e38.
        if (std::fabs(read) > double(std::numeric_limits<T>::max())) throw outOfRange();
        value = T(read);
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // On overflow from_chars still steps over all the digits. So 99999999999 ends at the
        // text's end and is called out of range, while 99999999999x stops short and is refused
        // below as no number.
        if (ec == std::errc::result_out_of_range && ptr == text.data() + text.size()) throw outOfRange();
        if (ec != std::errc() || ptr != text.data() + text.size()) throw refuse();
    }
    return value;
}

// An empty list becomes "-", so a command with nothing to list still prints something visible.
std::string joined(const std::vector<std::string>& items, const char* sep) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : sep) + s;
    return out.empty() ? "-" : out;
}

// "OBJECT.FIELD" or "OBJECT.FIELD[i]".
struct FieldPath {
    std::string object, field;
    // -1 means that no [i] was written; parsePath refuses a negative entry, so a test for 0 or
    // more is enough to know that one was.
    int index = -1;
};

// Splits at the first dot: "A.b[2]" gives object "A", field "b" and index 2. The object part
// therefore never holds a dot, which objectNamed relies on. Whether the object, field and entry
// exist is for the callers to find out.
FieldPath parsePath(const std::string& text) {
    FieldPath p;
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
        throw CommandError(inQuotes(text) + " is not OBJECT.FIELD");
    p.object = text.substr(0, dot);
    p.field = text.substr(dot + 1);
    if (auto open = p.field.find('['); open != std::string::npos) {
        if (p.field.back() != ']') throw CommandError(inQuotes(text) + ": missing ]");
        // The text between the brackets: in "b[12]" the bracket is at 1 and the size is 5, so two
        // characters are taken from 2. The closing bracket checked above keeps the length from
        // going below zero, and "b[]" gives an empty text, which number() refuses.
        p.index = number<int>(p.field.substr(open + 1, p.field.size() - open - 2), "an index");
        // from_chars accepts a minus sign, and an index of -1 would pass for a path without an
        // entry.
        if (p.index < 0) throw CommandError(inQuotes(text) + ": an entry is 0 or more");
        p.field.resize(open);
    }
    return p;
}

// The kinds of field that accept [i]. fieldOf tests only the kind; the entry is checked against
// the list's size where the list is read or written.
bool isList(engine::FieldKind kind) {
    return kind == FieldKind::IntList || kind == FieldKind::IntArray || kind == FieldKind::ObjectList ||
           kind == FieldKind::Pictures;
}

// The field that `p` names on `holder`, refusing an entry of a field that is no list.
const engine::FieldInfo& fieldOf(engine::Component* c, const FieldPath& p, const std::string& path) {
    // Callers hand over the result of componentWithField unchecked, so null arrives here when the
    // object has no such field. Past this test the field is looked up on a component that was
    // found by the same name, and is dereferenced without another check.
    if (!c) throw CommandError(inQuotes(p.object) + " has no field " + inQuotes(p.field));
    const engine::FieldInfo& f = *c->classInfo().field(p.field);
    if (p.index >= 0 && !isList(f.kind)) throw CommandError(path + ": " + p.field + " is not a list");
    return f;
}

// Checks a count while it is still a double, because converting one that is too large to int is
// undefined.
int frameCount(double frames) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(frames >= 0)) throw CommandError("a number of frames must not be negative");
    if (frames > kMaxFrames) throw CommandError("at most " + std::to_string(kMaxFrames) + " frames at a time");
    return int(frames);
}

}  // namespace

// Finds an object by name or, when the name has a dot, through a field that holds one: "A.target"
// is the object in that field, "A.items[2]" the third in that list. Throws instead of returning
// nothing, so callers can use the reference at once.
engine::Object& Commands::objectNamed(const std::string& name) const {
    engine::Scene* scene = engine_.scene();
    if (name.find('.') == std::string::npos) {
        engine::Object* o = scene->find(name);
        if (!o) throw CommandError("no object " + inQuotes(name));
        return *o;
    }
    FieldPath p = parsePath(name);
    // The part before the first dot has none itself, so this recursion goes one level deep and no
    // further.
    engine::Object& holder = objectNamed(p.object);
    engine::Component* c = holder.componentWithField(p.field);
    const engine::FieldInfo& f = fieldOf(c, p, name);
    engine::Object* target = nullptr;
    // A single object or link is taken without an index and a list only with one; a whole list, or
    // a field of another kind, falls through to the refusal.
    if ((f.kind == FieldKind::Object || f.kind == FieldKind::Link) && p.index < 0) {
        target = f.of<engine::Object*>(*c);
    } else if (f.kind == FieldKind::ObjectList && p.index >= 0) {
        auto& list = f.of<std::vector<engine::Object*>>(*c);
        if (p.index >= int(list.size())) throw CommandError(name + ": no entry " + std::to_string(p.index));
        target = list[std::size_t(p.index)];
    } else {
        throw CommandError(name + " does not hold an object");
    }
    // The field or the list entry can itself be empty, and a reference can't stand for that.
    if (!target) throw CommandError(name + " holds no object");
    return *target;
}

// Gives the point where a touch would land on `o`, or throws with the reason why a finger can't
// reach it. It doesn't test whether the object is shown; `tap` does that first.
engine::Vec2 Commands::tapPoint(const engine::Object& o, const std::string& name) const {
    // A finger can only reach what the player sees: not a control parked beside the picture, and
    // not one under another control, a cover or an advert (the touch would land there instead).
    engine::Scene::Reach reach = engine_.scene()->reach(o);
    if (!reach.onCanvas)
        throw CommandError(engine::shortText(name) + " is off the canvas, at " + engine::formatNumber(reach.at.x) + " " + engine::formatNumber(reach.at.y));
    // Only these two kinds of advert stop a tap; any other name in the list is passed over.
    for (const std::string& advert : engine_.ads().onScreen())
        if (advert == "interstitial" || advert == "rewarded") throw CommandError(engine::shortText(name) + " is covered by the " + advert + " advert");
    if (reach.coveredBy) throw CommandError(engine::shortText(name) + " is covered by " + reach.coveredBy->name());
    return reach.at;
}

// Gives a field as text. A list without an index comes out as all its entries separated by spaces,
// with [i] as that entry alone. An object or picture that isn't there reads "-", the same sign
// that `set` takes for none.
std::string Commands::get(const std::string& path) const {
    FieldPath p = parsePath(path);
    engine::Object& holder = objectNamed(p.object);
    engine::Component* c = holder.componentWithField(p.field);
    const engine::FieldInfo& f = fieldOf(c, p, path);
    auto name = [](const engine::Object* o) { return o ? o->name() : std::string("-"); };
    auto pictureName = [&](engine::PictureId id) {
        const engine::Picture* pic = engine_.pictures().get(id);
        return pic ? pic->name : std::string("-");
    };
    // Called only when an index was given, and parsePath has already ruled out negative ones, so
    // the upper bound is all that is left to test.
    auto entry = [&](std::size_t size) {
        if (p.index >= int(size)) throw CommandError(path + ": no entry " + std::to_string(p.index));
        return std::size_t(p.index);
    };
    // Shared by vectors and spans: `each` turns one entry into text, so the list branches below
    // differ only in that function.
    auto listed = [&](const auto& list, auto each) {
        if (p.index >= 0) return each(list[entry(list.size())]);
        std::vector<std::string> items;
        for (const auto& v : list) items.push_back(each(v));
        return joined(items, " ");
    };
    auto numberText = [](auto v) { return engine::formatNumber(v); };
    // The branch is picked by the field's C++ type. The parameters are non-const references, so an
    // int can't slip into the float branch by conversion, and a new type of field needs a branch
    // both here and in `set`.
    return engine::visitField(f, *c, engine::Overloaded{
        [](int& v) { return engine::formatNumber(v); },
        [](float& v) { return engine::formatNumber(v); },
        [](std::string& v) { return v; },
        [&](engine::Object*& o) { return name(o); },
        [&](engine::LinkSlot& l) { return name(l.object); },
        [](engine::Sound& v) { return v.file; },
        [](engine::SoundPlayer*& player) { return player ? player->owner() : std::string(); },
        [&](std::vector<int>& list) { return listed(list, [&](int v) { return numberText(v); }); },
        [&](std::span<int>& cells) { return listed(cells, [&](int v) { return numberText(v); }); },
        [&](std::vector<engine::Object*>& list) { return listed(list, name); },
        [&](engine::PictureList& list) { return listed(list.entries, pictureName); },
    });
}

// Writes a field from the words after its path. Each branch parses and checks its values before it
// assigns, so a refused command leaves the field as it was.
void Commands::set(const std::string& path, const std::vector<std::string>& values) {
    FieldPath p = parsePath(path);
    engine::Object& holder = objectNamed(p.object);
    engine::Component* c = holder.componentWithField(p.field);
    const engine::FieldInfo& f = fieldOf(c, p, path);
    auto one = [&] {
        if (values.size() != 1) throw CommandError(path + " takes one value");
        return values[0];
    };
    auto objectOrNone = [&](const std::string& v) -> engine::Object* {
        // The links the game always follows stay links: without one, the next frame could not run.
        if (v == "-" && f.required) throw CommandError(path + " must hold an object");
        return v == "-" ? nullptr : &objectNamed(v);
    };
    // Lists keep their length: one of three entries takes exactly three values, or one value with
    // [i]. As the command needs at least one value, an empty list can't be set at all.
    auto sameLength = [&](std::size_t size) {
        if (p.index >= 0) {
            if (p.index >= int(size)) throw CommandError(path + ": no entry " + std::to_string(p.index));
            if (values.size() != 1) throw CommandError(path + " takes one value");
        } else if (values.size() != size) {
            throw CommandError(path + " takes " + std::to_string(size) + " values, one per entry");
        }
    };
    // A whole list takes one value per entry; `[i]` replaces entry i alone.
    auto setList = [&](auto& list, auto parse) {
        sameLength(list.size());
        // The type of list[0] is a reference, which a vector can't hold; decay_t leaves the plain
        // entry type.
        std::vector<std::decay_t<decltype(list[0])>> parsed;
        // Everything is parsed before the list is touched, so a bad third value doesn't leave the
        // first two changed.
        for (const auto& v : values) parsed.push_back(parse(v));
        if (p.index >= 0) list[std::size_t(p.index)] = parsed[0];
        else list = parsed;
    };
    auto picture = [&](const std::string& v) {
        engine::PictureId id = v == "-" ? engine::kNoPicture : engine_.pictures().id(v);
        // kNoPicture is both the value for "-" and the answer for an unknown name, so the text
        // decides which of the two it was.
        if (v != "-" && id == engine::kNoPicture) throw CommandError("no picture " + inQuotes(v));
        return id;
    };
    auto notHere = [&](auto&) { throw CommandError(path + " can't be set from the console"); };
    engine::visitField(f, *c, engine::Overloaded{
        [&](int& v) { v = number<int>(one(), "an integer"); },
        [&](float& v) { v = number<float>(one(), "a number"); },
        [&](std::string& v) {
            // Rebuilt from the words with single spaces between them; whatever followed a # was
            // cut off before the line was split.
            std::string text;
            for (const auto& word : values) text += (text.empty() ? "" : " ") + word;
            v = text;
        },
        [&](engine::Object*& o) { o = objectOrNone(one()); },
        [&](engine::LinkSlot& l) {
            // A link always holds a component of its class: it can be moved, never cleared.
            engine::Object* target = objectOrNone(one());
            // Null comes back only for "-". A required link has already been refused by
            // objectOrNone with its own message.
            if (!target) throw CommandError(path + " is a link to a " + l.link.type + " and can't be cleared");
            engine::Component* found = l.link.find(*target);
            if (!found) throw CommandError("\"" + target->name() + "\" has no " + l.link.type + " for " + path);
            // Goes through the link's setter with both the object and the component found on it,
            // instead of assigning the slot's object alone.
            l.link.set(*c, target, found);
        },
        [&](std::vector<int>& list) { setList(list, [](const std::string& v) { return number<int>(v, "an integer"); }); },
        [&](std::span<int>& cells) {
            // Assigning to a span would only aim the view at other memory, so the edit is made on
            // a copy. sameLength holds the size fixed, so copying back fits the cells exactly.
            std::vector<int> list(cells.begin(), cells.end());
            setList(list, [](const std::string& v) { return number<int>(v, "an integer"); });
            std::copy(list.begin(), list.end(), cells.begin());
        },
        [&](std::vector<engine::Object*>& list) { setList(list, objectOrNone); },
        [&](engine::PictureList& list) { setList(list.entries, picture); },
        [&](engine::Sound& v) { notHere(v); },
        [&](engine::SoundPlayer*& v) { notHere(v); },
    });
}

// ---------------------------------------------------------------------------------------------
// The command table: one row per command, the same for every front end.

namespace {
using Words = std::vector<std::string>;
}  // namespace

// `run` gets the whole line split into words, the command's name at w[0] and its arguments from
// w[1]. Commands::execute checks the count against `fewest` and `most` first, so a handler may
// index its arguments without testing.
struct Commands::Row {
    const char* name;
    int fewest, most;  // arguments after the name; -1: any number
    std::function<void(Commands&, const Words&, const std::function<void(const std::string&)>& print)> run;
    const char* takes = nullptr;  // what it takes, in words, where counting says too little
};

// The rows are built at the first call and shared by every Commands, so a handler gets its
// Commands as an argument and captures none. No handler ticks the engine itself: the frames it
// needs are added to pause_, for the front end to take with takePause.
const std::vector<Commands::Row>& Commands::table() {
    using Print = std::function<void(const std::string&)>;
    // This helper and the two below are captured by value, since the static rows outlive this call
    // and a reference to a local would dangle.
    auto numberOf = [](const std::string& text) { return number<float>(text, "a number"); };
    auto imageOf = [](Commands& c, const std::string& name) -> const engine::Image& {
        const engine::Image* image = c.objectNamed(name).image();
        if (!image) throw CommandError(name + " has no image");
        return *image;
    };
    // The host's recorder pointers are null where a front end keeps no such record. The return
    // type is a reference, so callers work on the host's own recorder and not on a copy.
    auto recorded = [](auto* recorder, const char* what) -> decltype(*recorder) {
        if (!recorder) throw CommandError(std::string("this front end does not record ") + what);
        return *recorder;
    };
    static const std::vector<Row> rows = {
        {"load", 1, 1, [](Commands& c, const Words& w, const Print&) { c.engine_.loadScene(w[1]); }},
        {"tap", 1, 1,
         [](Commands& c, const Words& w, const Print&) {
             // The advert on screen has controls of its own ("AdvertClose"), over every object.
             if (auto control = c.engine_.ads().control(w[1])) {
                 // The touch goes to the middle of the control: x 10 and width 40 give 30. The
                 // host answers with a number of frames, which joins those still to be run.
                 c.pause_.frames += c.host_.touch({control->x + control->w / 2, control->y + control->h / 2});
                 return;
             }
             engine::Object& o = c.objectNamed(w[1]);
             if (!o.shownInHierarchy()) throw CommandError(engine::shortText(w[1]) + " is not shown");
             engine::Vec2 at = c.tapPoint(o, w[1]);
             c.pause_.frames += c.host_.touch(at);
         }},
        // The screen in words, and a press by a control's label: a script plays as a player who
        // cannot see the picture would, through the same touch a finger gives.
        {"describe", 0, 0,
         [](Commands& c, const Words&, const Print& print) {
             // Split here because `print` ends each text with a newline of its own and shows an
             // empty one as "-".
             std::string text = engine::readScreen(c.engine_).text();
             for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
                 print(text.substr(at, end - at));
         }},
        {"press", 1, -1,
         [](Commands& c, const Words& w, const Print&) {
             std::string label;
             for (std::size_t i = 1; i < w.size(); ++i) label += (label.empty() ? "" : " ") + w[i];
             engine::ScreenWords screen = engine::readScreen(c.engine_);
             const engine::SpokenControl* control = screen.find(label);
             if (!control) {
                 std::vector<std::string> shown;
                 for (const auto& sc : screen.controls) shown.push_back(sc.label);
                 // Labels can hold spaces, so the ones on offer are set apart by a bar.
                 throw CommandError("no control \"" + label + "\" to press; there are: " + joined(shown, " | "));
             }
             c.pause_.frames += c.host_.touch(control->press);
         },
         "a control's label"},
        {"touch", 2, 2,
         [numberOf](Commands& c, const Words& w, const Print&) {
             // Passed on as given, without the checks `tap` makes, so the touch may land on a
             // cover or on nothing.
             c.pause_.frames += c.host_.touch({numberOf(w[1]), numberOf(w[2])});
         }},
        {"call", 1, 1,
         [](Commands& c, const Words& w, const Print&) {
             FieldPath p = parsePath(w[1]);
             engine::Object& o = c.objectNamed(p.object);
             engine::Component* target = o.componentWithHandler(p.field);
             if (!target) throw CommandError(inQuotes(p.object) + " has no handler " + inQuotes(p.field));
             // Neither visibility nor reach is tested here, unlike in `tap`, and no frames are
             // added.
             c.engine_.call(*target, *target->classInfo().handler(p.field));
         }},
        {"frame", 0, 1,
         [](Commands& c, const Words& w, const Print&) {
             c.pause_.frames += frameCount(w.size() == 2 ? number<int>(w[1], "a frame count") : 1);
         }},
        {"wait", 1, 1,
         [](Commands& c, const Words& w, const Print&) {
             double seconds = number<double>(w[1], "a number of seconds");
             if (seconds < 0) throw CommandError("a number of seconds must not be negative");
             // Called for its limit alone; the result is dropped, as runPause does the real count.
             // For `wait 0` the rounding gives -0.0, which passes as not negative.
             frameCount(std::ceil(seconds / kFrame - 1e-9));
             // Kept as seconds and rounded up once in runPause, so two waits of half a frame taken
             // in the same pause cost one frame, not two.
             c.pause_.seconds += seconds;
         }},
        {"get", 1, 1, [](Commands& c, const Words& w, const Print& print) { print(c.get(w[1])); }},
        {"set", 2, -1,
         [](Commands& c, const Words& w, const Print&) { c.set(w[1], Words(w.begin() + 2, w.end())); },
         "OBJECT.FIELD and a value"},
        {"shown", 1, 1,
         [](Commands& c, const Words& w, const Print& print) {
             print(c.objectNamed(w[1]).shownInHierarchy() ? "1" : "0");
         }},
        {"pos", 1, 1,
         [](Commands& c, const Words& w, const Print& print) {
             // The local position, whereas `where` starts from the object's world centre.
             engine::Vec3 p = c.objectNamed(w[1]).localPosition();
             print(engine::formatNumber(p.x) + " " + engine::formatNumber(p.y) + " " + engine::formatNumber(p.z));
         }},
        {"alpha", 1, 1,
         [imageOf](Commands& c, const Words& w, const Print& print) {
             print(engine::formatNumber(imageOf(c, w[1]).alpha));
         }},
        {"picture", 2, 2,
         [imageOf](Commands& c, const Words& w, const Print& print) {
             const engine::Image& image = imageOf(c, w[1]);
             FieldPath p = parsePath(w[2]);
             engine::Component* holder = c.objectNamed(p.object).componentWithField(p.field);
             const engine::FieldInfo* f = holder ? holder->classInfo().field(p.field) : nullptr;
             // The list is named whole, without [i], because the answer is the index in it. A
             // missing holder and a missing field both arrive here as a null `f`.
             if (!f || f->kind != FieldKind::Pictures || p.index >= 0) throw CommandError(w[2] + " is not a picture list");
             const auto& list = f->of<engine::PictureList>(*holder);
             int found = -1;
             // Stops at the first match, so a picture listed twice reports its lower index; -1 is
             // printed when the image shows none of them.
             for (int i = 0; i < int(list.entries.size()) && found < 0; ++i)
                 if (image.shows(list, i)) found = i;
             print(engine::formatNumber(found));
         }},
        {"store", 1, 1,
         [](Commands& c, const Words& w, const Print& print) {
             auto value = c.engine_.store().find(w[1]);
             // A key that was never stored prints "none", which keeps it apart from a stored 0.
             print(value ? engine::formatNumber(*value) : "none");
         }},
        {"put", 2, 2,
         [](Commands& c, const Words& w, const Print&) {
             // Parsed at the width of 32 bits, so a larger number is refused instead of wrapping.
             c.engine_.store().put(w[1], number<std::int32_t>(w[2], "an integer"));
         }},
        {"sounds", 0, 0,
         [recorded](Commands& c, const Words&, const Print& print) {
             print(joined(recorded(c.host_.sounds, "sounds").take(), " "));
         }},
        {"music", 0, 0,
         [recorded](Commands& c, const Words&, const Print& print) {
             print(recorded(c.host_.sounds, "sounds").currentMusic());
         }},
        {"log", 0, 0,
         [recorded](Commands& c, const Words&, const Print& print) {
             print(joined(recorded(c.host_.log, "log lines").take(), " | "));
         }},
        {"opened", 0, 0,
         [recorded](Commands& c, const Words&, const Print& print) {
             print(joined(recorded(c.host_.opened, "opened addresses").take(), " "));
         }},
        {"ads", 0, 1,
         [](Commands& c, const Words& w, const Print& print) {
             if (w.size() == 1) {
                 print(joined(c.engine_.ads().onScreen(), " "));
                 return;
             }
             auto* simulated = c.engine_.ads().simulated();
             if (!simulated) throw CommandError("the adverts here are not simulated");
             const std::string& what = w[1];
             if (what == "fill") simulated->setFill(true);
             else if (what == "nofill") simulated->setFill(false);
             else if (what == "showfail") simulated->failNextShow();
             else if (what == "close") simulated->close();
             else throw CommandError("ads takes fill, nofill, showfail or close");
         },
         "nothing, or fill, nofill, showfail or close"},
        {"screen", 2, 2,
         [](Commands& c, const Words& w, const Print&) {
             // The player's screen takes this shape (rotated, resized): the layout follows at once.
             const double width = number<double>(w[1], "a width"), height = number<double>(w[2], "a height");
             // The bounds are tested on the doubles, before they are narrowed to float for the
             // host.
             if (!(width >= 1 && height >= 1 && width <= 100000 && height <= 100000))
                 throw CommandError("a screen is 1 to 100000 units each way");
             c.pause_.frames += c.host_.screen(c.engine_, {float(width), float(height)});
         }},
        {"canvas", 0, 0,
         [](Commands& c, const Words&, const Print& print) {
             const engine::Vec2 canvas = c.engine_.scene()->canvas();
             const engine::Layout* layout = c.engine_.scene()->layoutInUse();
             print(engine::formatNumber(canvas.x) + " " + engine::formatNumber(canvas.y) + " " + (layout ? layout->name : "-"));
         }},
        {"scene", 0, 0,
         [](Commands& c, const Words&, const Print& print) {
             // Before any scene is loaded this is an empty text, which `print` shows as "-".
             print(c.engine_.scene() ? c.engine_.scene()->name() : "");
         }},
        {"screenshot", 1, 1,
         [](Commands& c, const Words& w, const Print&) {
             // Writing into a FIFO or a device would wait for ever or go nowhere.
             std::error_code ec;
             // With an error code, status() doesn't throw. It follows symbolic links, so a link to
             // a regular file passes, and a path that doesn't exist yet is allowed as a new file.
             auto kind = std::filesystem::status(w[1], ec).type();
             if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular)
                 throw CommandError(w[1] + " is not a regular file");
             c.pause_.frames += c.host_.screenshot(w[1]);
         }},
        {"where", 1, 1,
         [](Commands& c, const Words& w, const Print& print) {
             // From world to canvas to window; a host without a window throws in the last step,
             // and the command then reports that as its error.
             engine::Vec2 p = c.host_.windowPoint(c.engine_.scene()->worldToCanvas(c.objectNamed(w[1]).worldCentre()));
             print(std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y)));
         }},
        {"pixel", 2, 2,
         [numberOf](Commands& c, const Words& w, const Print& print) {
             print(c.host_.pixel({numberOf(w[1]), numberOf(w[2])}));
         }},
        {"quit", 0, 0, [](Commands& c, const Words&, const Print&) { c.pause_.quit = true; }},
        {"kill", 0, 0, [](Commands& c, const Words&, const Print&) { c.host_.kill(c.failed_ ? 1 : 0); }},
    };
    return rows;
}

// The names come in the order of the table's rows.
std::vector<std::string> Commands::names() {
    std::vector<std::string> out;
    for (const Row& row : table()) out.push_back(row.name);
    return out;
}

// Runs one line, appends its output to `out` and returns false if it failed; a blank line or a
// mere comment succeeds with no output. The frames a command asks for are not run here, so the
// caller should take the pause and run it before the next line if that line depends on them.
bool Commands::execute(const std::string& rawLine, std::string& out) {
    // A # starts a comment anywhere, even inside a word. Without one, find gives npos and substr
    // keeps the whole line.
    Words w = words(rawLine.substr(0, rawLine.find('#')));
    if (w.empty()) return true;
    auto print = [&](const std::string& text) { (out += text.empty() ? "-" : text) += '\n'; };
    try {
        const std::string& cmd = w[0];
        auto row = std::find_if(table().begin(), table().end(), [&](const Row& r) { return cmd == r.name; });
        if (row == table().end()) throw CommandError("unknown command " + inQuotes(cmd));
        int given = int(w.size()) - 1;
        if (given < row->fewest || (row->most >= 0 && given > row->most)) {
            // The row's own wording goes first: `press` alone says that it takes a control's
            // label, which "at least 1 arguments" would not tell.
            if (row->takes) throw CommandError(cmd + " takes " + row->takes);
            if (row->fewest == row->most) throw CommandError(cmd + " takes " + std::to_string(row->fewest) + " argument(s)");
            if (row->most < 0) throw CommandError(cmd + " takes at least " + std::to_string(row->fewest) + " arguments");
            throw CommandError(cmd + " takes at most " + std::to_string(row->most) + " argument(s)");
        }
        // A handler may print before it throws; those lines stay in `out`, ahead of the error.
        row->run(*this, w, print);
    } catch (const std::exception& e) {
        // Whatever a message repeats of its line, an error stays one short line.
        constexpr std::size_t kLongest = 300;
        std::string what = e.what();
        if (what.size() > kLongest) what = what.substr(0, kLongest) + "...";
        ((out += "error: ") += what) += '\n';
        // Nothing here sets it back, so one failed line is enough for a later `kill` to exit with
        // status 1.
        failed_ = true;
        return false;
    }
    return true;
}

// Hands over the pending frames, seconds and quit mark and leaves an empty pause, so the same wait
// is never run twice.
Pause Commands::takePause() { return std::exchange(pause_, {}); }

void Commands::runPause(engine::Engine& engine, const Pause& pause) {
    // A wait as long as two and a half frames runs three. The small subtraction keeps a wait of
    // exactly 60 frames at 60 when the division comes out a hair above it, where rounding up would
    // give 61.
    int frames = pause.frames + int(std::ceil(pause.seconds / kFrame - 1e-9));
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
}

// What a front end can't do, by default.
int Host::screenshot(const std::string&) { throw CommandError("no renderer in this build"); }
// The shape is set on the engine at once, and 0 says that no frames need to run for it.
int Host::screen(engine::Engine& engine, engine::Vec2 shape) {
    engine.setScreen(shape);
    return 0;
}
engine::Vec2 Host::windowPoint(engine::Vec2) { throw CommandError("there is no window here"); }
std::string Host::pixel(engine::Vec2) { throw CommandError("there is no window here"); }
void Host::kill(int status) {
    // _Exit runs no destructors or exit handlers and need not flush stdio, so output still in the
    // buffers could be lost without this; null means every open output stream.
    std::fflush(nullptr);  // (the console's standard output goes through stdio)
    std::_Exit(status);
}

}  // namespace console
