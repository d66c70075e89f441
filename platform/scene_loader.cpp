// Scene files: JSON read with RapidJSON (json_read.h) and checked as it is built. Engine layer (platform/).
#include "platform/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/engine.h"
#include "platform/json_read.h"

namespace engine {
namespace {

using Json = JsonValue;
using rapidjson::SizeType;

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
constexpr double kMaxCanvas = 4096;     // canvas and object sizes, in canvas pixels
constexpr double kMaxCoordinate = 1e6;  // positions
constexpr double kMinScale = 0.01, kMaxScale = 100;  // an object drawn larger or smaller than its size

// A value of another type than the one read: the builder names the object it is in.
struct TypeError {
    std::string what;
};

[[noreturn]] void wrongType(const Json& v, const char* wanted) {
    throw TypeError{std::string("type must be ") + wanted + ", but is " + jsonTypeName(v)};
}

std::string str(const Json& v) {
    if (!v.IsString()) wrongType(v, "string");
    return std::string(v.GetString(), v.GetStringLength());
}

bool boolean(const Json& v) {
    if (!v.IsBool()) wrongType(v, "boolean");
    return v.GetBool();
}

// The value under `key` of object `j`, or nothing.
const Json* find(const Json& j, const char* key) {
    auto at = j.FindMember(key);
    return at == j.MemberEnd() ? nullptr : &at->value;
}

bool has(const Json& j, const char* key) { return find(j, key) != nullptr; }

// The value under `key` of object `j` (which holds it).
const Json& at(const Json& j, const char* key) { return *find(j, key); }

bool booleanOr(const Json* v, bool otherwise) { return v ? boolean(*v) : otherwise; }
bool booleanOr(const Json& j, const char* key, bool otherwise) { return booleanOr(find(j, key), otherwise); }

// The keys an object of a scene may have.
enum ObjectKey { kName, kPos, kScale, kSize, kActive, kPicture, kAlpha, kTouch, kButton, kClip, kMusic, kSurvive,
                 kComponents, kChildren, kLabel, kDescribe, kStatus, kBack, kLabelWhen, kDescribeWhen, kCover, kBackdrop, kClipTo,
                 kKeys };
constexpr std::string_view kKeyNames[kKeys] = {"name",  "pos",      "scale",      "size",     "active", "picture",
                                               "alpha", "touch",    "button",     "clip",     "music",  "survive",
                                               "components", "children", "label", "describe", "status", "back",
                                               "label_when", "describe_when", "cover", "backdrop", "clip_to"};

// Builds a scene from its parsed file a piece at a time: its pictures one by one, then its objects
// one by one in file order (each before its children), then each object's button calls and fields,
// then the start order. `advance` works while `more` allows (at least one piece) and returns true
// once the scene is built.
class Builder {
public:
    // Parses `text` (kept: the document's strings point into it).
    Builder(std::string file, Engine& engine, std::string text)
        : file_(std::move(file)), engine_(engine), text_(std::move(text)) {
        std::string error = parseJsonInPlace(text_, doc_);
        if (!error.empty()) throw ContentError(file_ + ": " + error);
    }

    bool advance(const std::function<bool()>& more) {
        try {
            do {
                if (step()) return true;
            } while (more());
            return false;
        } catch (const TypeError& e) {
            fail(e.what);  // a value of the wrong type somewhere: name the object it is in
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
                    if (nextPicture_ == pictures_->MemberEnd()) {
                        phase_ = Phase::Objects;
                        continue;
                    }
                    readPicture(str(nextPicture_->name), nextPicture_->value);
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
                    resolve(deferred_[resolved_]);
                    ++resolved_;
                    return false;
                case Phase::Done: return true;
            }
        }
    }

    void start() {
        const Json& doc = doc_;
        where_ = "";
        if (!doc.IsObject()) fail("the file must hold one JSON object");
        std::string name = text(doc, "scene");
        Vec2 canvas = has(doc, "canvas") ? vec2(at(doc, "canvas"), "canvas") : Vec2{720, 1280};
        if (!(canvas.x >= 1 && canvas.y >= 1 && canvas.x <= kMaxCanvas && canvas.y <= kMaxCanvas))
            fail({"\"canvas\" must be 1 to ", std::to_string(int(kMaxCanvas)), " pixels each way"});
        scene_ = std::make_unique<Scene>(name, canvas, engine_.pictures());

        static const Json none(rapidjson::kObjectType);
        pictures_ = has(doc, "pictures") ? &at(doc, "pictures") : &none;
        if (!pictures_->IsObject()) fail("\"pictures\" must map names to pictures");
        nextPicture_ = pictures_->MemberBegin();
        if (!has(doc, "objects") || !at(doc, "objects").IsArray()) fail("\"objects\" must be a list");
        const auto objects = at(doc, "objects").GetArray();
        for (auto o = objects.end(); o != objects.begin();) toCreate_.push_back({&*--o, nullptr, 1});
        if (has(doc, "layouts")) readLayouts(at(doc, "layouts"));
        if (has(doc, "banner_band")) scene_->setBannerBand(text(doc, "banner_band"));
        phase_ = Phase::Pictures;
    }

    // [{"name", "aspect": [min, max], "canvas": [w, h], "places": [{"object", "at", "pos", "scale",
    // "parent_at"}]}]: the objects they place are checked once every object exists.
    void readLayouts(const Json& list) {
        if (!list.IsArray()) fail("\"layouts\" must be a list");
        std::vector<Layout> layouts;
        for (const Json& l : list.GetArray()) {
            if (!l.IsObject()) fail("a layout must be a JSON object");
            Layout layout;
            layout.name = text(l, "name");
            if (!has(l, "aspect")) fail({"layout \"", layout.name, "\" needs \"aspect\": [least, most]"});
            Vec2 aspect = vec2(at(l, "aspect"), "aspect");
            if (!(aspect.x > 0 && aspect.x <= aspect.y))
                fail({"layout \"", layout.name, "\": \"aspect\" must be [least, most], from above 0"});
            layout.minAspect = aspect.x, layout.maxAspect = aspect.y;
            if (has(l, "canvas")) layout.canvas = size(at(l, "canvas"));
            if (!(layout.canvas.x >= 1 && layout.canvas.y >= 1)) fail({"layout \"", layout.name, "\": an empty canvas"});
            if (has(l, "places")) {
                const Json& places = at(l, "places");
                if (!places.IsArray()) fail({"layout \"", layout.name, "\": \"places\" must be a list"});
                for (const Json& p : places.GetArray()) {
                    if (!p.IsObject()) fail({"layout \"", layout.name, "\": a place must be a JSON object"});
                    LayoutPlace place;
                    place.object = text(p, "object");
                    if (has(p, "at")) place.at = vec2(at(p, "at"), "at");
                    if (has(p, "pos")) place.offset = vec2(at(p, "pos"), "pos");
                    if (has(p, "scale")) {
                        place.scale = number(at(p, "scale"), "\"scale\"");
                        if (!(place.scale >= kMinScale && place.scale <= kMaxScale))
                            fail({"layout \"", layout.name, "\": \"scale\" of \"", place.object, "\" must be from ",
                                  shortNumber(kMinScale), " to ", shortNumber(kMaxScale)});
                    }
                    if (has(p, "parent_at")) place.nested = true, place.parentAt = vec2(at(p, "parent_at"), "parent_at");
                    layout.places.push_back(std::move(place));
                }
            }
            layouts.push_back(std::move(layout));
        }
        layouts_ = std::move(layouts);
    }

    void finish() {
        const Json& doc = doc_;
        where_ = "";
        // A picture's words may read the fields of this scene's objects, which now all exist.
        for (const std::string& name : varied_) {
            try {
                for (const auto& [when, _] : engine_.pictures().get(pictureNamed(name))->words.when) check(when, *scene_);
            } catch (const ContentError& e) {
                fail({"picture \"", name, "\": ", e.what()});
            }
        }
        for (const Layout& l : layouts_)
            for (const LayoutPlace& p : l.places)
                if (!scene_->find(p.object)) fail({"layout \"", l.name, "\" places no object \"", p.object, "\""});
        scene_->setLayouts(std::move(layouts_));
        if (has(doc, "start_order")) {
            const Json& order = at(doc, "start_order");
            if (!order.IsArray()) wrongType(order, "array");
            std::vector<std::string> first;
            for (const Json& n : order.GetArray()) first.push_back(str(n));
            for (const auto& n : first)
                if (!scene_->find(n)) fail({"\"start_order\" names no object \"", n, "\""});
            scene_->setStartOrder(first);
        }
    }

    // (A message of parts is put together out of line: the engine's code on the wire stays small.)
    [[noreturn]] void fail(std::initializer_list<std::string_view> parts) const {
        std::string message;
        for (std::string_view part : parts) message += part;
        fail(message);
    }
    [[noreturn]] void fail(const std::string& message) const {
        throw ContentError(file_ + (where_.empty() ? "" : ": object \"" + where_ + "\"") + ": " + message);
    }

    std::string text(const Json& j, const char* key) const { return text(find(j, key), key); }
    std::string text(const Json* v, const char* key) const {
        if (!v || !v->IsString()) fail({"\"", key, "\" must be a text"});
        return str(*v);
    }

    // A JSON number that a float holds (1e39 does not), at most `limit` away from 0.
    float number(const Json& v, const std::string& what, double limit = 3.4e38) const {
        if (!v.IsNumber()) fail({what, " must be a number"});
        double d = v.GetDouble();
        if (!(std::abs(d) <= limit)) fail({what, " must be a number from -", shortNumber(limit), " to ", shortNumber(limit)});
        return float(d);
    }
    static std::string shortNumber(double d) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", d);
        return text;
    }

    Vec2 vec2(const Json& j, const char* what) const {
        if (!j.IsArray() || j.Size() != 2) fail({"\"", what, "\" must be [x, y]"});
        std::string name = std::string("\"") + what + "\"";
        return {number(j[0], name, kMaxCoordinate), number(j[1], name, kMaxCoordinate)};
    }

    // A size of a picture or an object: no side negative, none larger than the largest canvas.
    Vec2 size(const Json& j) const {
        Vec2 s = vec2(j, "size");
        if (s.x < 0 || s.y < 0 || s.x > kMaxCanvas || s.y > kMaxCanvas)
            fail({"\"size\" must be 0 to ", std::to_string(int(kMaxCanvas)), " each way"});
        return s;
    }

    // A content file that something in the scene names; nothing when it does not exist.
    std::optional<std::string> readContent(const std::string& path, const std::string& what) const {
        try {
            return engine_.content().read(path);
        } catch (const ContentError& e) {
            fail({what, ": ", e.what()});  // a folder, a device, a file far too large
        }
    }

    void readPicture(const std::string& name, const Json& def) {
        where_ = "";
        Picture p{name, {}, {}};
        if (!def.IsObject()) fail({"picture \"", name, "\" must be an object"});
        if (has(def, "words")) p.words.text = text(def, "words");
        if (const Json* variants = find(def, "words_when")) {
            readVariants(*variants, "words_when", p.words, "picture \"" + name + "\": ");
            varied_.push_back(name);
        }
        if (has(def, "file")) {
            p.file = str(at(def, "file"));
            if (!engine_.pictures().readFrom(name, p.file)) {
                auto svg = readContent(p.file, "picture \"" + name + "\"");
                if (!svg) fail({"picture \"", name, "\": file ", p.file, " not found"});
                p.svg = std::move(*svg);
            }
        } else if (has(def, "placeholder")) {
            Vec2 placeholderSize = has(def, "size") ? size(at(def, "size")) : Vec2{700, 600};
            p.svg = placeholderSvg(str(at(def, "placeholder")), has(def, "fill") ? str(at(def, "fill")) : "#b0a890",
                                   placeholderSize);
        } else {
            fail({"picture \"", name, "\" needs \"file\" or \"placeholder\""});
        }
        engine_.pictures().add(std::move(p));
    }

    // Words true only in some states: [{"if": CONDITION, "text": "..."}, ...], the first that holds.
    // (`owner` names what carries them where the object being read does not: "picture \"x\": ".)
    void readVariants(const Json& variants, std::string_view key, Variants& into, std::string_view owner = {}) const {
        const std::string keyName = std::string(owner) + "\"" + std::string(key);
        if (!variants.IsArray()) fail(keyName + "\" must list {\"if\": ..., \"text\": ...}");
        for (const Json& v : variants.GetArray()) {
            if (!v.IsObject() || !v.HasMember("if") || !v.HasMember("text") || v.MemberCount() != 2)
                fail(keyName + "\": each must be {\"if\": ..., \"text\": ...}");
            Condition when;
            try {
                when = Condition::parse(v["if"]);
            } catch (const ContentError& e) {
                fail(keyName + "\": " + e.what());
            }
            into.when.emplace_back(std::move(when), text(v, "text"));
        }
    }

    PictureId pictureNamed(const std::string& name) const {
        PictureId id = engine_.pictures().id(name);
        if (id == kNoPicture) fail({"unknown picture \"", name, "\""});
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
        if (depth > kMaxObjectDepth) fail({"objects are nested more than ", std::to_string(kMaxObjectDepth), " deep"});
        if (!j.IsObject()) fail("an object must be a JSON object");
        // Each key found once, in one pass over the object's members.
        const Json* given[kKeys] = {};
        std::string_view unknown;
        for (const auto& member : j.GetObject()) {
            std::string_view key(member.name.GetString(), member.name.GetStringLength());
            auto known = std::find(std::begin(kKeyNames), std::end(kKeyNames), key);
            if (known == std::end(kKeyNames)) {
                if (unknown.empty()) unknown = key;
            } else {
                given[known - std::begin(kKeyNames)] = &member.value;
            }
        }
        std::string name = text(given[kName], "name");
        if (name.empty()) fail("an object needs a name");
        // Everything finds objects by name: a second one of a name would be found by nobody, or
        // run a second manager beside the first.
        if (scene_->find(name)) fail({"a second object is named \"", name, "\""});
        where_ = name;
        if (!unknown.empty()) fail({"unknown key \"", unknown, "\""});

        Object& o = scene_->createObject(name, parent);
        if (const Json* p = given[kPos]) {
            if (!p->IsArray() || p->Size() < 2 || p->Size() > 3) fail("\"pos\" must be [x, y] or [x, y, z]");
            auto coordinate = [&](SizeType i) { return i < p->Size() ? number((*p)[i], "\"pos\"", kMaxCoordinate) : 0.0f; };
            o.setLocalPosition({coordinate(0), coordinate(1), coordinate(2)});
        }
        if (const Json* scale = given[kScale]) {
            float s = number(*scale, "\"scale\"");
            if (!(s >= kMinScale && s <= kMaxScale))
                fail({"\"scale\" must be from ", shortNumber(kMinScale), " to ", shortNumber(kMaxScale)});
            o.setScale(s);
        }
        if (const Json* s = given[kSize]) o.setSize(size(*s));
        o.setActive(booleanOr(given[kActive], true));
        const Json* picture = given[kPicture];
        const Json* alpha = given[kAlpha];
        if (picture || alpha) {
            Image image;
            if (picture && !picture->IsNull()) image.picture = pictureNamed(str(*picture));
            image.alpha = alpha ? number(*alpha, "\"alpha\"") : 1.0f;
            o.setImage(image);
            o.setTakesTouch(true);
        }
        if (const Json* button = given[kButton]) {
            Button b;
            b.pressable = button->IsObject() ? booleanOr(*button, "pressable", true) : true;
            o.setButton(b);
            o.setTakesTouch(true);
        }
        if (const Json* touch = given[kTouch]) o.setTakesTouch(boolean(*touch));
        o.setClipsChildren(booleanOr(given[kClip], false));
        if (given[kMusic]) {
            o.setMusic(text(given[kMusic], "music"));
            scene_->addMusicObject(o);
        }
        o.setSurvivesLoad(booleanOr(given[kSurvive], false));
        if (given[kLabel]) o.setLabel(text(given[kLabel], "label"));
        if (given[kDescribe]) o.setDescription(text(given[kDescribe], "describe"));
        // Words true only in some states: [{"if": CONDITION, "text": "..."}, ...], the first that holds.
        for (ObjectKey key : {kLabelWhen, kDescribeWhen}) {
            const Json* variants = given[key];
            if (!variants) continue;
            Variants read;
            readVariants(*variants, kKeyNames[key], read);
            for (auto& [when, words] : read.when) {
                if (key == kLabelWhen) o.addLabelVariant(std::move(when), std::move(words));
                else o.addDescriptionVariant(std::move(when), std::move(words));
            }
        }
        o.setBack(booleanOr(given[kBack], false));
        if (booleanOr(given[kCover], false)) scene_->addCover(o);
        if (const Json* backdrop = given[kBackdrop]) o.setBackdrop(pictureNamed(text(backdrop, "backdrop")));

        if (const Json* components = given[kComponents]) {
            if (!components->IsArray()) fail("\"components\" must be a list");
            for (const Json& c : components->GetArray()) {
                if (!c.IsObject()) fail("a component must be a JSON object");
                std::string type = text(c, "type");
                const ClassInfo* info = engine_.registry().find(type);
                if (!info) fail({"unknown component type \"", type, "\""});
                if (o.componentOfType(type)) fail({"carries two ", type, " components"});
                if (has(c, "fields") && !at(c, "fields").IsObject()) fail({"the fields of ", type, " must be an object"});
                scene_->attach(o, *info, engine_);
            }
        }
        deferred_.push_back({&o, given[kButton], given[kStatus], given[kComponents], given[kClipTo]});
        if (const Json* children = given[kChildren]) {
            if (!children->IsArray()) fail("\"children\" must be a list");
            const auto list = children->GetArray();
            for (auto child = list.end(); child != list.begin();) toCreate_.push_back({&*--child, &o, depth + 1});
        }
    }

    // Second pass, once every object exists: button calls and component fields.
    struct Deferred {
        Object* object;
        const Json *button, *status, *components, *clipTo;  // what of its file waits for every object
    };
    void resolve(const Deferred& d) {
        Object& o = *d.object;
        where_ = o.name();
        if (const Json* b = d.button) {
            static const Json noCalls(rapidjson::kArrayType);
            const Json* calls = b->IsObject() ? find(*b, "calls") : b;
            if (!calls) calls = &noCalls;
            if (!calls->IsArray()) fail("\"button\" must list its calls as \"OBJECT.HANDLER\"");
            for (const Json& call : calls->GetArray()) o.button()->calls.push_back(resolveCall(str(call)));
        }
        try {
            for (const Variants* v : {&o.labelVariants(), &o.descriptionVariants()})
                for (const auto& [when, _] : v->when) check(when, *scene_);
        } catch (const ContentError& e) {
            fail(e.what());
        }
        if (const Json* status = d.status) {
            // Each entry: "NAME", or {"over": "NAME"} for an object that counts only over this one.
            if (!status->IsArray()) fail("\"status\" must list the objects that tell its state");
            for (const Json& entry : status->GetArray()) {
                bool whileOver = entry.IsObject() && has(entry, "over");
                const Json& name = whileOver ? at(entry, "over") : entry;
                Object* shown = name.IsString() ? scene_->find(str(name)) : nullptr;
                if (!shown) fail({"\"status\" names no object ", jsonText(entry)});
                o.addStatus(*shown, whileOver);
            }
        }
        if (const Json* clipTo = d.clipTo) {
            const Object* window = scene_->find(text(clipTo, "clip_to"));
            if (!window) fail({"\"clip_to\" names no object \"", str(*clipTo), "\""});
            o.setClipsTo(window);
        }
        const Json* components = d.components;
        if (!components) return;
        static const Json none(rapidjson::kObjectType);
        std::size_t index = 0;
        for (const Json& c : components->GetArray()) {
            Component& component = *o.components()[index++];
            const Json& fields = has(c, "fields") ? at(c, "fields") : none;
            for (const auto& field : fields.GetObject())
                setField(component, std::string_view(field.name.GetString(), field.name.GetStringLength()), field.value);
            for (const FieldInfo& f : component.classInfo().fields)
                if (f.required && f.kind != FieldKind::Link && !has(fields, f.name.c_str()))
                    fail({component.classInfo().type, " needs its field \"", f.name, "\" set"});
        }
    }

    Call resolveCall(const std::string& call) const {
        auto dot = call.find('.');
        if (dot == std::string::npos) fail({"call \"", call, "\" must be OBJECT.HANDLER"});
        std::string objectName = call.substr(0, dot), handler = call.substr(dot + 1);
        Object* target = scene_->find(objectName);
        if (!target) fail({"call \"", call, "\": no object \"", objectName, "\""});
        Component* c = target->componentWithHandler(handler);
        if (!c) fail({"call \"", call, "\": no handler \"", handler, "\" on \"", objectName, "\""});
        return {c, c->classInfo().handler(handler)};
    }

    Object* objectNamed(const Json& v, const FieldInfo& f) const {
        if (v.IsNull()) {
            // The logic follows a required object field without asking: it must lead somewhere.
            // (A link given null is found by its own object's name when the scene is bound.)
            if (f.required && f.kind != FieldKind::Link) fail({"field \"", f.name, "\" must name an object, not null"});
            return nullptr;
        }
        if (!v.IsString()) fail({"field \"", f.name, "\" must name an object"});
        Object* o = scene_->find(str(v));
        if (!o) fail({"field \"", f.name, "\": no object \"", str(v), "\""});
        return o;
    }

    int integer(const Json& v, const FieldInfo& f) const {
        if (!v.IsInt64() && !v.IsUint64()) fail({"field \"", f.name, "\" must be a ", std::string(fieldKindName(f.kind))});
        if (!v.IsInt()) fail({"field \"", f.name, "\": ", jsonText(v), " does not fit an int"});
        return v.GetInt();
    }

    // A list the class made with entries: the code reaches those entries by position (and may
    // hold on to them), so a list of ints or objects keeps its length, and a picture list (every
    // lookup of which checks its bounds) may change its length but not lose every entry.
    void checkLength(const FieldInfo& f, std::size_t made, std::size_t given) const {
        if (made == 0 || given == made) return;
        if (f.kind != FieldKind::Pictures)
            fail({"field \"", f.name, "\" must have ", std::to_string(made), " entries, not ", std::to_string(given)});
        if (given == 0) fail({"field \"", f.name, "\" must not be empty"});
    }

    void setField(Component& c, std::string_view name, const Json& v) {
        const FieldInfo* f = c.classInfo().field(name);
        if (!f) fail({c.classInfo().type, " has no field \"", name, "\""});
        auto expect = [&](bool ok) {
            if (!ok) fail({"field \"", name, "\" must be a ", std::string(fieldKindName(f->kind))});
        };
        // A list of ints or objects is read in place when its length stays (the code may hold on to
        // its entries).
        auto readList = [&](auto& list, auto read) {
            expect(v.IsArray());
            checkLength(*f, list.size(), v.Size());
            std::vector<std::decay_t<decltype(list[0])>> got;
            for (const Json& e : v.GetArray()) got.push_back(read(e));
            if (list.size() == got.size()) std::copy(got.begin(), got.end(), list.begin());
            else list = std::move(got);
        };
        visitField(*f, c, Overloaded{
            [&](int& field) { field = integer(v, *f); },
            [&](float& field) { expect(v.IsNumber()), field = number(v, "field \"" + std::string(name) + "\""); },
            [&](std::string& field) { expect(v.IsString()), field = str(v); },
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
                expect(v.IsArray());
                checkLength(*f, list.entries.size(), v.Size());
                list.entries.clear();
                for (const Json& e : v.GetArray()) expect(e.IsString()), list.entries.push_back(pictureNamed(str(e)));
            },
            [&](Sound& sound) {
                expect(v.IsString());
                sound.file = str(v);
                if (!sound.file.empty() && !readContent(sound.file, "field \"" + std::string(name) + "\""))
                    fail({"field \"", name, "\": sound file ", sound.file, " not found"});
            },
            [&](SoundPlayer*&) { fail({"field \"", name, "\" is taken at start, not set by the scene"}); },
        });
    }

    struct ToCreate {
        const Json* json;
        Object* parent;
        int depth;
    };

    std::string file_;
    Engine& engine_;
    std::string text_;  // the file, which the document's strings point into
    JsonDocument doc_;
    std::unique_ptr<Scene> scene_;
    std::string where_;
    Phase phase_ = Phase::Start;
    const Json* pictures_ = nullptr;
    Json::ConstMemberIterator nextPicture_;
    std::vector<ToCreate> toCreate_;  // objects still to make, the next last
    std::vector<std::string> varied_;  // pictures of this file whose words have variants
    std::vector<Deferred> deferred_;  // objects made, whose calls and fields wait
    std::vector<Layout> layouts_;     // the file's layouts, given to the scene once it is built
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
        work_->builder = std::make_unique<Builder>(work_->file, work_->engine, std::move(*text));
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
