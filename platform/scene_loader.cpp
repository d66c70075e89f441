// Scene files: JSON read with nlohmann-json and checked as it is built. Engine layer (platform/).
#include "platform/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += ch;
        }
    }
    return out;
}

// Limits no scene of the game comes near; past them a file is damaged or hostile.
constexpr int kMaxObjectDepth = 100;    // objects inside objects
constexpr int kMaxJsonDepth = 400;      // JSON objects and arrays inside each other (an object level takes two)
constexpr double kMaxCanvas = 4096;     // canvas and object sizes, in canvas pixels
constexpr double kMaxCoordinate = 1e6;  // positions
constexpr double kMinScale = 0.01, kMaxScale = 100;  // an object drawn larger or smaller than its size

// Builds the document as nlohmann-json's own parser does (through its SAX interface), with two
// checks that parser leaves out: a key given twice in one object (it would keep the last silently)
// and nesting deep enough to exhaust the stack later. (The parser's callback form could check both,
// but it pays a call through std::function and a set of keys for every value: the game's scene
// took half as long again to read.)
class DocumentBuilder {
public:
    explicit DocumentBuilder(const std::string& file) : file_(file) {}

    Json take() { return std::move(root_); }

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Json::number_integer_t value) { return put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return put(value); }
    bool string(Json::string_t& value) { return put(std::move(value)); }
    bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& key) {
        auto [at, fresh] = open_.back()->get_ref<Json::object_t&>().try_emplace(key);
        if (!fresh) throw ContentError(file_ + ": the key \"" + key + "\" appears twice in one object");
        slot_ = &at->second;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    // Where the next value goes: the root, the end of the array being read, or the value of the
    // key just read. (An open container's place stays put: only the innermost one grows.)
    Json& next() {
        if (open_.empty()) return root_;
        Json& inner = *open_.back();
        if (!inner.is_array()) return *slot_;
        auto& entries = inner.get_ref<Json::array_t&>();
        return entries.emplace_back();
    }
    template <class Value>
    bool put(Value&& value) {
        next() = Json(std::forward<Value>(value));
        return true;
    }
    bool open(Json container) {
        if (open_.size() >= std::size_t(kMaxJsonDepth))
            throw ContentError(file_ + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
        Json& at = next();
        at = std::move(container);
        open_.push_back(&at);
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    const std::string& file_;
    Json root_;
    std::vector<Json*> open_;  // the objects and arrays being read, innermost last
    Json* slot_ = nullptr;     // the value of the key just read
};

Json parseScene(const std::string& text, const std::string& file) {
    DocumentBuilder builder(file);
    Json::sax_parse(text, &builder);
    return builder.take();
}

// Builds a scene from its parsed file a piece at a time: its pictures one by one, then its objects
// one by one in file order (each before its children), then each object's button calls and fields,
// then the start order. `advance` works while `more` allows (at least one piece) and returns true
// once the scene is built.
class Builder {
public:
    Builder(std::string file, Engine& engine, Json doc) : file_(std::move(file)), engine_(engine), doc_(std::move(doc)) {}

    bool advance(const std::function<bool()>& more) {
        try {
            do {
                if (step()) return true;
            } while (more());
            return false;
        } catch (const Json::exception& e) {
            fail(e.what());  // a value of the wrong type somewhere: name the object it is in
        }
    }

    std::unique_ptr<Scene> take() { return std::move(scene_); }

private:
    enum class Phase { Start, Pictures, Objects, Fields, Done };

    // One piece of the build; true once the scene is built.
    bool step() {
        for (;;) {
            switch (phase_) {
                case Phase::Start:
                    start();
                    continue;
                case Phase::Pictures:
                    if (nextPicture_ == pictures_->end()) {
                        phase_ = Phase::Objects;
                        continue;
                    }
                    readPicture(nextPicture_.key(), nextPicture_.value());
                    ++nextPicture_;
                    return false;
                case Phase::Objects:
                    if (toCreate_.empty()) {
                        phase_ = Phase::Fields;
                        continue;
                    }
                    createNext();
                    return false;
                case Phase::Fields:
                    if (resolved_ == deferred_.size()) {
                        finish();
                        phase_ = Phase::Done;
                        return true;
                    }
                    resolve(*deferred_[resolved_].first, *deferred_[resolved_].second);
                    ++resolved_;
                    return false;
                case Phase::Done: return true;
            }
        }
    }

    void start() {
        const Json& doc = doc_;
        where_ = "";
        if (!doc.is_object()) fail("the file must hold one JSON object");
        std::string name = text(doc, "scene");
        Vec2 canvas = doc.contains("canvas") ? vec2(doc["canvas"], "canvas") : Vec2{720, 1280};
        if (!(canvas.x >= 1 && canvas.y >= 1 && canvas.x <= kMaxCanvas && canvas.y <= kMaxCanvas))
            fail("\"canvas\" must be 1 to " + std::to_string(int(kMaxCanvas)) + " pixels each way");
        scene_ = std::make_unique<Scene>(name, canvas, engine_.pictures());

        static const Json none = Json::object();
        pictures_ = doc.contains("pictures") ? &doc["pictures"] : &none;
        if (!pictures_->is_object()) fail("\"pictures\" must map names to pictures");
        nextPicture_ = pictures_->begin();
        if (!doc.contains("objects") || !doc["objects"].is_array()) fail("\"objects\" must be a list");
        const Json& objects = doc["objects"];
        for (auto o = objects.rbegin(); o != objects.rend(); ++o) toCreate_.push_back({&*o, nullptr, 1});
        phase_ = Phase::Pictures;
    }

    void finish() {
        const Json& doc = doc_;
        where_ = "";
        if (doc.contains("start_order")) {
            auto first = doc["start_order"].get<std::vector<std::string>>();
            for (const auto& n : first)
                if (!scene_->find(n)) fail("\"start_order\" names no object \"" + n + "\"");
            scene_->setStartOrder(first);
        }
    }

    [[noreturn]] void fail(const std::string& message) const {
        throw ContentError(file_ + (where_.empty() ? "" : ": object \"" + where_ + "\"") + ": " + message);
    }

    std::string text(const Json& j, const char* key) const {
        if (!j.contains(key) || !j[key].is_string()) fail(std::string("\"") + key + "\" must be a text");
        return j[key].get<std::string>();
    }

    // A JSON number that a float holds (1e39 does not), at most `limit` away from 0.
    float number(const Json& v, const std::string& what, double limit = 3.4e38) const {
        if (!v.is_number()) fail(what + " must be a number");
        double d = v.get<double>();
        if (!(std::abs(d) <= limit)) fail(what + " must be a number from -" + shortNumber(limit) + " to " + shortNumber(limit));
        return float(d);
    }
    static std::string shortNumber(double d) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", d);
        return text;
    }

    Vec2 vec2(const Json& j, const char* what) const {
        if (!j.is_array() || j.size() != 2) fail(std::string("\"") + what + "\" must be [x, y]");
        std::string name = std::string("\"") + what + "\"";
        return {number(j[0], name, kMaxCoordinate), number(j[1], name, kMaxCoordinate)};
    }

    // A size of a picture or an object: no side negative, none larger than the largest canvas.
    Vec2 size(const Json& j) const {
        Vec2 s = vec2(j, "size");
        if (s.x < 0 || s.y < 0 || s.x > kMaxCanvas || s.y > kMaxCanvas)
            fail("\"size\" must be 0 to " + std::to_string(int(kMaxCanvas)) + " each way");
        return s;
    }

    // A content file that something in the scene names; nothing when it does not exist.
    std::optional<std::string> readContent(const std::string& path, const std::string& what) const {
        try {
            return engine_.content().read(path);
        } catch (const ContentError& e) {
            fail(what + ": " + e.what());  // a folder, a device, a file far too large
        }
    }

    void readPicture(const std::string& name, const Json& def) {
        where_ = "";
        Picture p{name, {}, {}};
        if (!def.is_object()) fail("picture \"" + name + "\" must be an object");
        if (def.contains("words")) p.words = text(def, "words");
        if (def.contains("file")) {
            std::string path = def["file"].get<std::string>();
            auto svg = readContent(path, "picture \"" + name + "\"");
            if (!svg) fail("picture \"" + name + "\": file " + path + " not found");
            p.svg = std::move(*svg);
        } else if (def.contains("placeholder")) {
            Vec2 placeholderSize = def.contains("size") ? size(def["size"]) : Vec2{700, 600};
            p.svg = placeholderSvg(def["placeholder"].get<std::string>(), def.value("fill", "#b0a890"), placeholderSize);
        } else {
            fail("picture \"" + name + "\" needs \"file\" or \"placeholder\"");
        }
        engine_.pictures().add(std::move(p));
    }

    PictureId pictureNamed(const std::string& name) const {
        PictureId id = engine_.pictures().id(name);
        if (id == kNoPicture) fail("unknown picture \"" + name + "\"");
        return id;
    }

    // The next object of the work list; its children go to the front of the list, so that objects
    // are made in file order, each before its children.
    void createNext() {
        auto [json, parent, depth] = toCreate_.back();
        toCreate_.pop_back();
        createObject(*json, parent, depth);
    }

    void createObject(const Json& j, Object* parent, int depth) {
        where_ = parent ? parent->name() : "";
        if (depth > kMaxObjectDepth) fail("objects are nested more than " + std::to_string(kMaxObjectDepth) + " deep");
        if (!j.is_object()) fail("an object must be a JSON object");
        std::string name = text(j, "name");
        if (name.empty()) fail("an object needs a name");
        // Everything finds objects by name: a second one of a name would be found by nobody, or
        // run a second manager beside the first.
        if (scene_->find(name)) fail("a second object is named \"" + name + "\"");
        where_ = name;
        static const std::vector<std::string> known = {"name",  "pos",   "scale",  "size",    "active",
                                                       "picture", "alpha", "touch", "button", "clip",
                                                       "music", "survive", "components", "children",
                                                       "label", "describe", "status", "back",
                                                       "label_when", "describe_when"};
        for (auto& [key, _] : j.items())
            if (std::find(known.begin(), known.end(), key) == known.end()) fail("unknown key \"" + key + "\"");

        Object& o = scene_->createObject(name, parent);
        if (j.contains("pos")) {
            const Json& p = j["pos"];
            if (!p.is_array() || p.size() < 2 || p.size() > 3) fail("\"pos\" must be [x, y] or [x, y, z]");
            auto at = [&](std::size_t i) { return i < p.size() ? number(p[i], "\"pos\"", kMaxCoordinate) : 0.0f; };
            o.setLocalPosition({at(0), at(1), at(2)});
        }
        if (j.contains("scale")) {
            float s = number(j["scale"], "\"scale\"");
            if (!(s >= kMinScale && s <= kMaxScale))
                fail("\"scale\" must be from " + shortNumber(kMinScale) + " to " + shortNumber(kMaxScale));
            o.setScale(s);
        }
        if (j.contains("size")) o.setSize(size(j["size"]));
        o.setActive(j.value("active", true));
        if (j.contains("picture") || j.contains("alpha")) {
            Image image;
            if (j.contains("picture") && !j["picture"].is_null()) image.picture = pictureNamed(j["picture"]);
            image.alpha = j.contains("alpha") ? number(j["alpha"], "\"alpha\"") : 1.0f;
            o.setImage(image);
            o.setTakesTouch(true);
        }
        if (j.contains("button")) {
            Button b;
            b.pressable = j["button"].is_object() ? j["button"].value("pressable", true) : true;
            o.setButton(b);
            o.setTakesTouch(true);
        }
        if (j.contains("touch")) o.setTakesTouch(j["touch"].get<bool>());
        o.setClipsChildren(j.value("clip", false));
        if (j.contains("music")) {
            o.setMusic(text(j, "music"));
            scene_->addMusicObject(o);
        }
        o.setSurvivesLoad(j.value("survive", false));
        if (j.contains("label")) o.setLabel(text(j, "label"));
        if (j.contains("describe")) o.setDescription(text(j, "describe"));
        // Words true only in some states: [{"if": CONDITION, "text": "..."}, ...], the first that holds.
        for (const char* key : {"label_when", "describe_when"}) {
            if (!j.contains(key)) continue;
            if (!j[key].is_array()) fail(std::string("\"") + key + "\" must list {\"if\": ..., \"text\": ...}");
            for (const Json& v : j[key]) {
                if (!v.is_object() || !v.contains("if") || !v.contains("text") || v.size() != 2)
                    fail(std::string("each of \"") + key + "\" must be {\"if\": ..., \"text\": ...}");
                Condition when;
                try {
                    when = Condition::parse(v["if"]);
                } catch (const ContentError& e) {
                    fail(e.what());
                }
                std::string words = text(v, "text");
                if (key == std::string("label_when")) o.addLabelVariant(std::move(when), std::move(words));
                else o.addDescriptionVariant(std::move(when), std::move(words));
            }
        }
        o.setBack(j.value("back", false));

        if (j.contains("components")) {
            if (!j["components"].is_array()) fail("\"components\" must be a list");
            for (const Json& c : j["components"]) {
                if (!c.is_object()) fail("a component must be a JSON object");
                std::string type = text(c, "type");
                const ClassInfo* info = engine_.registry().find(type);
                if (!info) fail("unknown component type \"" + type + "\"");
                if (o.componentOfType(type)) fail("carries two " + type + " components");
                if (c.contains("fields") && !c["fields"].is_object()) fail("the fields of " + type + " must be an object");
                scene_->attach(o, *info, engine_);
            }
        }
        deferred_.emplace_back(&o, &j);
        if (j.contains("children")) {
            if (!j["children"].is_array()) fail("\"children\" must be a list");
            const Json& children = j["children"];
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                toCreate_.push_back({&*child, &o, depth + 1});
        }
    }

    // Second pass, once every object exists: button calls and component fields.
    void resolve(Object& o, const Json& j) {
        where_ = o.name();
        if (j.contains("button")) {
            const Json& b = j["button"];
            const Json& calls = b.is_object() ? b.value("calls", Json::array()) : b;
            if (!calls.is_array()) fail("\"button\" must list its calls as \"OBJECT.HANDLER\"");
            for (const Json& call : calls) o.button()->calls.push_back(resolveCall(call.get<std::string>()));
        }
        try {
            for (const Variants* v : {&o.labelVariants(), &o.descriptionVariants()})
                for (const auto& [when, _] : v->when) check(when, *scene_);
        } catch (const ContentError& e) {
            fail(e.what());
        }
        if (j.contains("status")) {
            // Each entry: "NAME", or {"over": "NAME"} for an object that counts only over this one.
            if (!j["status"].is_array()) fail("\"status\" must list the objects that tell its state");
            for (const Json& entry : j["status"]) {
                bool whileOver = entry.is_object() && entry.contains("over");
                const Json& name = whileOver ? entry["over"] : entry;
                Object* shown = name.is_string() ? scene_->find(name.get<std::string>()) : nullptr;
                if (!shown) fail("\"status\" names no object " + entry.dump());
                o.addStatus(*shown, whileOver);
            }
        }
        if (!j.contains("components")) return;
        static const Json none = Json::object();
        std::size_t index = 0;
        for (const Json& c : j["components"]) {
            Component& component = *o.components()[index++];
            const Json& fields = c.contains("fields") ? c["fields"] : none;
            for (auto& [field, value] : fields.items()) setField(component, field, value);
            for (const FieldInfo& f : component.classInfo().fields)
                if (f.required && f.kind != FieldKind::Link && !fields.contains(f.name))
                    fail(component.classInfo().type + " needs its field \"" + f.name + "\" set");
        }
    }

    Call resolveCall(const std::string& call) const {
        auto dot = call.find('.');
        if (dot == std::string::npos) fail("call \"" + call + "\" must be OBJECT.HANDLER");
        std::string objectName = call.substr(0, dot), handler = call.substr(dot + 1);
        Object* target = scene_->find(objectName);
        if (!target) fail("call \"" + call + "\": no object \"" + objectName + "\"");
        Component* c = target->componentWithHandler(handler);
        if (!c) fail("call \"" + call + "\": no handler \"" + handler + "\" on \"" + objectName + "\"");
        return {c, c->classInfo().handler(handler)};
    }

    Object* objectNamed(const Json& v, const FieldInfo& f) const {
        if (v.is_null()) {
            // The logic follows a required object field without asking: it must lead somewhere.
            // (A link given null is found by its own object's name when the scene is bound.)
            if (f.required && f.kind != FieldKind::Link) fail("field \"" + f.name + "\" must name an object, not null");
            return nullptr;
        }
        if (!v.is_string()) fail("field \"" + f.name + "\" must name an object");
        Object* o = scene_->find(v.get<std::string>());
        if (!o) fail("field \"" + f.name + "\": no object \"" + v.get<std::string>() + "\"");
        return o;
    }

    int integer(const Json& v, const FieldInfo& f) const {
        if (!v.is_number_integer()) fail("field \"" + f.name + "\" must be a " + std::string(fieldKindName(f.kind)));
        bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                                           : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
        if (!fits) fail("field \"" + f.name + "\": " + v.dump() + " does not fit an int");
        return int(v.get<std::int64_t>());
    }

    // A list the class made with entries: the code reaches those entries by position (and may
    // hold on to them), so a list of ints or objects keeps its length, and a picture list (every
    // lookup of which checks its bounds) may change its length but not lose every entry.
    void checkLength(const FieldInfo& f, std::size_t made, std::size_t given) const {
        if (made == 0 || given == made) return;
        if (f.kind != FieldKind::Pictures)
            fail("field \"" + f.name + "\" must have " + std::to_string(made) + " entries, not " + std::to_string(given));
        if (given == 0) fail("field \"" + f.name + "\" must not be empty");
    }

    void setField(Component& c, const std::string& name, const Json& v) {
        const FieldInfo* f = c.classInfo().field(name);
        if (!f) fail(c.classInfo().type + " has no field \"" + name + "\"");
        auto expect = [&](bool ok) {
            if (!ok) fail("field \"" + name + "\" must be a " + std::string(fieldKindName(f->kind)));
        };
        // A list of ints or objects is read in place when its length stays (the code may hold on to
        // its entries).
        auto readList = [&](auto& list, auto read) {
            expect(v.is_array());
            checkLength(*f, list.size(), v.size());
            std::vector<std::decay_t<decltype(list[0])>> got;
            for (const Json& e : v) got.push_back(read(e));
            if (list.size() == got.size()) std::copy(got.begin(), got.end(), list.begin());
            else list = std::move(got);
        };
        visitField(*f, c, Overloaded{
            [&](int& field) { field = integer(v, *f); },
            [&](float& field) { expect(v.is_number()), field = number(v, "field \"" + name + "\""); },
            [&](std::string& field) { expect(v.is_string()), field = v.get<std::string>(); },
            [&](Object*& field) { field = objectNamed(v, *f); },
            // The engine finds the linked component on it (or on the link's own object) once the
            // scene is built.
            [&](LinkSlot& field) { field.object = objectNamed(v, *f); },
            [&](std::vector<int>& list) { readList(list, [&](const Json& e) { return integer(e, *f); }); },
            [&](std::span<int>& cells) {
                std::vector<int> list(cells.begin(), cells.end());
                readList(list, [&](const Json& e) { return integer(e, *f); });
                std::copy(list.begin(), list.end(), cells.begin());
            },
            [&](std::vector<Object*>& list) { readList(list, [&](const Json& e) { return objectNamed(e, *f); }); },
            [&](PictureList& list) {
                expect(v.is_array());
                checkLength(*f, list.entries.size(), v.size());
                list.entries.clear();
                for (const Json& e : v) expect(e.is_string()), list.entries.push_back(pictureNamed(e.get<std::string>()));
            },
            [&](Sound& sound) {
                expect(v.is_string());
                sound.file = v.get<std::string>();
                if (!sound.file.empty() && !readContent(sound.file, "field \"" + name + "\""))
                    fail("field \"" + name + "\": sound file " + sound.file + " not found");
            },
            [&](SoundPlayer*&) { fail("field \"" + name + "\" is taken at start, not set by the scene"); },
        });
    }

    struct ToCreate {
        const Json* json;
        Object* parent;
        int depth;
    };

    std::string file_;
    Engine& engine_;
    const Json doc_;
    std::unique_ptr<Scene> scene_;
    std::string where_;
    Phase phase_ = Phase::Start;
    const Json* pictures_ = nullptr;
    Json::const_iterator nextPicture_;
    std::vector<ToCreate> toCreate_;  // objects still to make, the next last
    std::vector<std::pair<Object*, const Json*>> deferred_;  // objects made, whose calls and fields wait
    std::size_t resolved_ = 0;  // ... of which this many are done
};

}  // namespace

std::string placeholderSvg(const std::string& label, const std::string& fill, Vec2 size) {
    // One line per "\n" of the label, centred, as large as reads on a phone and still fits.
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        std::size_t next = label.find('\n', at);
        lines.push_back(label.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 1;
    }
    std::size_t longest = 1;
    for (const auto& line : lines) longest = std::max(longest, line.size());
    const float count = float(lines.size());
    float labelSize = std::min({size.y * 0.45f, 0.8f * size.y / (1.25f * count), 1.5f * size.x / float(longest), 100.0f});
    char head[512];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\">"
                  "<rect x=\"2\" y=\"2\" width=\"%g\" height=\"%g\" fill=\"%s\" stroke=\"#3a3328\" stroke-width=\"4\"/>",
                  double(size.x), double(size.y), double(size.x), double(size.y), double(size.x - 4),
                  double(size.y - 4), xmlEscape(fill).c_str());
    std::string out = head;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float y = size.y / 2 + (float(i) - (count - 1) / 2) * 1.25f * labelSize;
        char text[256];
        std::snprintf(text, sizeof text,
                      "<text x=\"%g\" y=\"%g\" font-family=\"sans-serif\" font-size=\"%g\" text-anchor=\"middle\" "
                      "dy=\"0.35em\" fill=\"#2a241c\">",
                      double(size.x / 2), double(y), double(labelSize));
        out += text + xmlEscape(lines[i]) + "</text>";
    }
    return out + "</svg>";
}

struct SceneBuild::Work {
    std::string file;
    Engine& engine;
    std::unique_ptr<Builder> builder;  // once the file is read
};

SceneBuild::SceneBuild(const std::string& name, Engine& engine)
    : work_(std::make_unique<Work>(Work{"scenes/" + name + ".json", engine, nullptr})) {
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'))
            throw ContentError("scene name \"" + name + "\" may hold only letters, digits and _");
}

SceneBuild::~SceneBuild() = default;
SceneBuild::SceneBuild(SceneBuild&&) noexcept = default;

bool SceneBuild::advance(const std::function<bool()>& more) {
    if (!work_->builder) {  // the first piece: the file read and parsed
        auto text = work_->engine.content().read(work_->file);
        if (!text) throw ContentError("no scene \"" + name() + "\" (" + work_->file + " not found)");
        Json doc;
        try {
            doc = parseScene(*text, work_->file);
        } catch (const Json::exception& e) {
            throw ContentError(work_->file + ": " + e.what());
        }
        work_->builder = std::make_unique<Builder>(work_->file, work_->engine, std::move(doc));
        if (!more()) return false;
    }
    return work_->builder->advance(more);
}

std::unique_ptr<Scene> SceneBuild::take() { return work_->builder ? work_->builder->take() : nullptr; }

std::string SceneBuild::name() const {
    constexpr std::size_t folder = sizeof("scenes/") - 1, extension = sizeof(".json") - 1;
    return work_->file.substr(folder, work_->file.size() - folder - extension);
}

std::unique_ptr<Scene> buildScene(const std::string& name, Engine& engine) {
    SceneBuild build(name, engine);
    build.advance([] { return true; });
    return build.take();
}

}  // namespace engine
