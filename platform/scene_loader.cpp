// Scene files: JSON read with nlohmann-json and checked as it is built. Engine layer (platform/).
#include "platform/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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

class Builder {
public:
    Builder(std::string file, Engine& engine) : file_(std::move(file)), engine_(engine) {}

    std::unique_ptr<Scene> build(const Json& doc) {
        where_ = "";
        if (!doc.is_object()) fail("the file must hold one JSON object");
        std::string name = text(doc, "scene");
        Vec2 canvas = vec2(doc.value("canvas", Json::array({720, 1280})), "canvas");
        scene_ = std::make_unique<Scene>(name, canvas, engine_.pictures());

        if (doc.contains("pictures")) readPictures(doc["pictures"]);
        if (!doc.contains("objects") || !doc["objects"].is_array()) fail("\"objects\" must be a list");
        for (const Json& o : doc["objects"]) createObject(o, nullptr);
        for (auto& [object, json] : deferred_) resolve(*object, *json);
        if (doc.contains("start_order")) scene_->setStartOrder(doc["start_order"].get<std::vector<std::string>>());
        return std::move(scene_);
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw ContentError(file_ + (where_.empty() ? "" : ": object \"" + where_ + "\"") + ": " + message);
    }

    std::string text(const Json& j, const char* key) const {
        if (!j.contains(key) || !j[key].is_string()) fail(std::string("\"") + key + "\" must be a text");
        return j[key].get<std::string>();
    }

    Vec2 vec2(const Json& j, const char* what) const {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            fail(std::string("\"") + what + "\" must be [x, y]");
        return {j[0].get<float>(), j[1].get<float>()};
    }

    void readPictures(const Json& pictures) {
        if (!pictures.is_object()) fail("\"pictures\" must map names to pictures");
        for (auto& [name, def] : pictures.items()) {
            Picture p{name, {}};
            if (def.contains("file")) {
                std::string path = def["file"].get<std::string>();
                auto svg = engine_.content().read(path);
                if (!svg) fail("picture \"" + name + "\": file " + path + " not found");
                p.svg = std::move(*svg);
            } else if (def.contains("placeholder")) {
                Vec2 size = def.contains("size") ? vec2(def["size"], "size") : Vec2{700, 600};
                p.svg = placeholderSvg(def["placeholder"].get<std::string>(), def.value("fill", "#b0a890"), size);
            } else {
                fail("picture \"" + name + "\" needs \"file\" or \"placeholder\"");
            }
            engine_.pictures().add(std::move(p));
        }
    }

    PictureId pictureNamed(const std::string& name) const {
        PictureId id = engine_.pictures().id(name);
        if (id == kNoPicture) fail("unknown picture \"" + name + "\"");
        return id;
    }

    void createObject(const Json& j, Object* parent) {
        where_ = "";
        if (!j.is_object()) fail("an object must be a JSON object");
        std::string name = text(j, "name");
        where_ = name;
        static const std::vector<std::string> known = {"name",  "pos",  "size",   "active",  "picture",
                                                       "alpha", "touch", "button", "clip",   "music",
                                                       "survive", "components", "children"};
        for (auto& [key, _] : j.items())
            if (std::find(known.begin(), known.end(), key) == known.end()) fail("unknown key \"" + key + "\"");

        Object& o = scene_->createObject(name, parent);
        if (j.contains("pos")) {
            const Json& p = j["pos"];
            if (!p.is_array() || p.size() < 2 || p.size() > 3) fail("\"pos\" must be [x, y] or [x, y, z]");
            o.setLocalPosition({p[0].get<float>(), p[1].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.0f});
        }
        if (j.contains("size")) o.setSize(vec2(j["size"], "size"));
        o.setActive(j.value("active", true));
        if (j.contains("picture") || j.contains("alpha")) {
            Image image;
            if (j.contains("picture") && !j["picture"].is_null()) image.picture = pictureNamed(j["picture"]);
            image.alpha = j.value("alpha", 1.0f);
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

        if (j.contains("components")) {
            for (const Json& c : j["components"]) {
                std::string type = text(c, "type");
                const ClassInfo* info = engine_.registry().find(type);
                if (!info) fail("unknown component type \"" + type + "\"");
                scene_->attach(o, *info, engine_);
            }
        }
        deferred_.emplace_back(&o, &j);
        if (j.contains("children")) {
            for (const Json& child : j["children"]) createObject(child, &o);
            where_ = name;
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
        if (!j.contains("components")) return;
        std::size_t index = 0;
        for (const Json& c : j["components"]) {
            Component& component = *o.components()[index++];
            const Json fields = c.value("fields", Json::object());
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

    Object* objectNamed(const Json& v, const std::string& field) const {
        if (v.is_null()) return nullptr;
        if (!v.is_string()) fail("field \"" + field + "\" must name an object");
        Object* o = scene_->find(v.get<std::string>());
        if (!o) fail("field \"" + field + "\": no object \"" + v.get<std::string>() + "\"");
        return o;
    }

    void setField(Component& c, const std::string& name, const Json& v) {
        const FieldInfo* f = c.classInfo().field(name);
        if (!f) fail(c.classInfo().type + " has no field \"" + name + "\"");
        auto expect = [&](bool ok) {
            if (!ok) fail("field \"" + name + "\" must be a " + std::string(fieldKindName(f->kind)));
        };
        switch (f->kind) {
            case FieldKind::Int: expect(v.is_number_integer()); f->of<int>(c) = v.get<int>(); break;
            case FieldKind::Float: expect(v.is_number()); f->of<float>(c) = v.get<float>(); break;
            case FieldKind::Text: expect(v.is_string()); f->of<std::string>(c) = v.get<std::string>(); break;
            case FieldKind::Object: f->of<Object*>(c) = objectNamed(v, name); break;
            // The engine finds the linked component on it (or on the link's own object) once
            // the scene is built.
            case FieldKind::Link: f->of<Object*>(c) = objectNamed(v, name); break;
            case FieldKind::IntList: {
                expect(v.is_array());
                auto& list = f->of<std::vector<int>>(c);
                list.clear();
                for (const Json& e : v) expect(e.is_number_integer()), list.push_back(e.get<int>());
                break;
            }
            case FieldKind::ObjectList: {
                expect(v.is_array());
                auto& list = f->of<std::vector<Object*>>(c);
                list.clear();
                for (const Json& e : v) list.push_back(objectNamed(e, name));
                break;
            }
            case FieldKind::Pictures: {
                expect(v.is_array());
                auto& list = f->of<PictureList>(c).entries;
                list.clear();
                for (const Json& e : v) expect(e.is_string()), list.push_back(pictureNamed(e.get<std::string>()));
                break;
            }
            case FieldKind::SoundClip: {
                expect(v.is_string());
                auto& sound = f->of<Sound>(c);
                sound.file = v.get<std::string>();
                if (!sound.file.empty() && !engine_.content().read(sound.file))
                    fail("field \"" + name + "\": sound file " + sound.file + " not found");
                break;
            }
            case FieldKind::Player: fail("field \"" + name + "\" is taken at start, not set by the scene");
        }
    }

    std::string file_;
    Engine& engine_;
    std::unique_ptr<Scene> scene_;
    std::string where_;
    std::vector<std::pair<Object*, const Json*>> deferred_;
};

}  // namespace

std::string placeholderSvg(const std::string& label, const std::string& fill, Vec2 size) {
    // Large enough to read on a phone, small enough to fit its rectangle.
    float labelSize = std::min({size.y * 0.45f, 1.5f * size.x / float(std::max<std::size_t>(label.size(), 1)), 100.0f});
    char head[256];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\">",
                  double(size.x), double(size.y), double(size.x), double(size.y));
    char body[512];
    std::snprintf(body, sizeof body,
                  "<rect x=\"2\" y=\"2\" width=\"%g\" height=\"%g\" fill=\"%s\" stroke=\"#3a3328\" stroke-width=\"4\"/>"
                  "<text x=\"%g\" y=\"%g\" font-family=\"sans-serif\" font-size=\"%g\" text-anchor=\"middle\" "
                  "dy=\"0.35em\" fill=\"#2a241c\">",
                  double(size.x - 4), double(size.y - 4), xmlEscape(fill).c_str(), double(size.x / 2),
                  double(size.y / 2), double(labelSize));
    return std::string(head) + body + xmlEscape(label) + "</text></svg>";
}

std::unique_ptr<Scene> buildScene(const std::string& name, Engine& engine) {
    std::string file = "scenes/" + name + ".json";
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'))
            throw ContentError("scene name \"" + name + "\" may hold only letters, digits and _");
    auto text = engine.content().read(file);
    if (!text) throw ContentError("no scene \"" + name + "\" (" + file + " not found)");
    Json doc;
    try {
        doc = Json::parse(*text);
    } catch (const Json::exception& e) {
        throw ContentError(file + ": " + e.what());
    }
    try {
        return Builder(file, engine).build(doc);
    } catch (const Json::exception& e) {
        throw ContentError(file + ": " + e.what());
    }
}

}  // namespace engine
