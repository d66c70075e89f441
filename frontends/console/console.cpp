// The console front end's commands. Front end (frontends/console).
#include "frontends/console/console.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "game/register.h"
#include "platform/file_store.h"
#include "platform/text_format.h"

namespace console {
namespace {

using engine::FieldKind;

constexpr double kFrame = 1.0 / 60.0;

struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream ss(line);
    std::vector<std::string> out;
    for (std::string w; ss >> w;) out.push_back(w);
    return out;
}

template <class T>
T number(const std::string& text, const char* what) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw CommandError(std::string("\"") + text + "\" is not " + what);
    return value;
}

std::string joined(const std::vector<std::string>& items, const char* sep) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : sep) + s;
    return out.empty() ? "-" : out;
}

// "OBJECT.FIELD" or "OBJECT.FIELD[i]".
struct FieldPath {
    std::string object, field;
    int index = -1;
};

FieldPath parsePath(const std::string& text) {
    FieldPath p;
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
        throw CommandError("\"" + text + "\" is not OBJECT.FIELD");
    p.object = text.substr(0, dot);
    p.field = text.substr(dot + 1);
    if (auto open = p.field.find('['); open != std::string::npos) {
        if (p.field.back() != ']') throw CommandError("\"" + text + "\": missing ]");
        p.index = number<int>(p.field.substr(open + 1, p.field.size() - open - 2), "an index");
        p.field.resize(open);
    }
    return p;
}

}  // namespace

Console::Console(const Options& options) : screenshot_(options.screenshot) {
    engine::Services services;
    auto sound = std::make_unique<engine::RecordingSound>();
    auto browser = std::make_unique<engine::RecordingBrowser>();
    auto log = std::make_unique<engine::RecordingLog>();
    sound_ = sound.get();
    browser_ = browser.get();
    log_ = log.get();
    if (!options.storeFile.empty())
        services.store = std::make_unique<engine::FileStore>(options.storeFile,
                                                             [l = log_](const std::string& text) { l->line(text); });
    services.sound = std::move(sound);
    services.browser = std::move(browser);
    services.log = std::move(log);
    engine_ = std::make_unique<engine::Engine>(game::gameRegistry(),
                                               std::make_unique<engine::FolderContent>(options.content),
                                               std::move(services));
    engine_->loadScene("TitleScene");
}

Console::~Console() = default;

engine::Object& Console::objectNamed(const std::string& name) const {
    engine::Scene* scene = engine_->scene();
    if (name.find('.') == std::string::npos) {
        engine::Object* o = scene->find(name);
        if (!o) throw CommandError("no object \"" + name + "\"");
        return *o;
    }
    FieldPath p = parsePath(name);
    engine::Object& holder = objectNamed(p.object);
    engine::Component* c = holder.componentWithField(p.field);
    if (!c) throw CommandError("\"" + p.object + "\" has no field \"" + p.field + "\"");
    const engine::FieldInfo& f = *c->classInfo().field(p.field);
    engine::Object* target = nullptr;
    if ((f.kind == FieldKind::Object || f.kind == FieldKind::Link) && p.index < 0) {
        target = f.of<engine::Object*>(*c);
    } else if (f.kind == FieldKind::ObjectList && p.index >= 0) {
        auto& list = f.of<std::vector<engine::Object*>>(*c);
        if (p.index >= int(list.size())) throw CommandError(name + ": no entry " + std::to_string(p.index));
        target = list[std::size_t(p.index)];
    } else {
        throw CommandError(name + " does not hold an object");
    }
    if (!target) throw CommandError(name + " holds no object");
    return *target;
}

std::string Console::get(const std::string& path) const {
    FieldPath p = parsePath(path);
    engine::Object& holder = objectNamed(p.object);
    engine::Component* c = holder.componentWithField(p.field);
    if (!c) throw CommandError("\"" + p.object + "\" has no field \"" + p.field + "\"");
    const engine::FieldInfo& f = *c->classInfo().field(p.field);
    auto name = [](const engine::Object* o) { return o ? o->name() : std::string("-"); };
    auto pictureName = [&](engine::PictureId id) {
        const engine::Picture* pic = engine_->pictures().get(id);
        return pic ? pic->name : std::string("-");
    };
    auto entry = [&](std::size_t size) {
        if (p.index >= int(size)) throw CommandError(path + ": no entry " + std::to_string(p.index));
        return std::size_t(p.index);
    };
    std::vector<std::string> items;
    switch (f.kind) {
        case FieldKind::Int: return engine::formatNumber(f.of<int>(*c));
        case FieldKind::Float: return engine::formatNumber(f.of<float>(*c));
        case FieldKind::Text: return f.of<std::string>(*c);
        case FieldKind::Object:
        case FieldKind::Link: return name(f.of<engine::Object*>(*c));
        case FieldKind::SoundClip: return f.of<engine::Sound>(*c).file;
        case FieldKind::Player: {
            auto* player = f.of<engine::SoundPlayer*>(*c);
            return player ? player->owner() : "";
        }
        case FieldKind::IntList: {
            auto& list = f.of<std::vector<int>>(*c);
            if (p.index >= 0) return engine::formatNumber(list[entry(list.size())]);
            for (int v : list) items.push_back(engine::formatNumber(v));
            break;
        }
        case FieldKind::ObjectList: {
            auto& list = f.of<std::vector<engine::Object*>>(*c);
            if (p.index >= 0) return name(list[entry(list.size())]);
            for (auto* o : list) items.push_back(name(o));
            break;
        }
        case FieldKind::Pictures: {
            auto& list = f.of<engine::PictureList>(*c).entries;
            if (p.index >= 0) return pictureName(list[entry(list.size())]);
            for (auto id : list) items.push_back(pictureName(id));
            break;
        }
    }
    return joined(items, " ");
}

void Console::set(const std::string& path, const std::vector<std::string>& values) {
    FieldPath p = parsePath(path);
    engine::Object& holder = objectNamed(p.object);
    engine::Component* c = holder.componentWithField(p.field);
    if (!c) throw CommandError("\"" + p.object + "\" has no field \"" + p.field + "\"");
    const engine::FieldInfo& f = *c->classInfo().field(p.field);
    auto one = [&] {
        if (values.size() != 1) throw CommandError(path + " takes one value");
        return values[0];
    };
    auto objectOrNone = [&](const std::string& v) -> engine::Object* {
        return v == "-" ? nullptr : &objectNamed(v);
    };
    auto sameLength = [&](std::size_t size) {
        if (p.index >= 0) {
            if (p.index >= int(size)) throw CommandError(path + ": no entry " + std::to_string(p.index));
            if (values.size() != 1) throw CommandError(path + " takes one value");
        } else if (values.size() != size) {
            throw CommandError(path + " takes " + std::to_string(size) + " values, one per entry");
        }
    };
    switch (f.kind) {
        case FieldKind::Int: f.of<int>(*c) = number<int>(one(), "an integer"); return;
        case FieldKind::Float: f.of<float>(*c) = number<float>(one(), "a number"); return;
        case FieldKind::Text: {
            std::string text;
            for (const auto& v : values) text += (text.empty() ? "" : " ") + v;
            f.of<std::string>(*c) = text;
            return;
        }
        case FieldKind::Object: f.of<engine::Object*>(*c) = objectOrNone(one()); return;
        case FieldKind::Link: {
            // A link always holds a component of its class: it can be moved, never cleared.
            engine::Object* target = objectOrNone(one());
            if (!target) throw CommandError(path + " is a link to a " + f.link->type + " and can't be cleared");
            engine::Component* found = f.link->find(*target);
            if (!found) throw CommandError("\"" + target->name() + "\" has no " + f.link->type + " for " + path);
            f.link->set(*c, target, found);
            return;
        }
        case FieldKind::IntList: {
            auto& list = f.of<std::vector<int>>(*c);
            sameLength(list.size());
            std::vector<int> parsed;
            for (const auto& v : values) parsed.push_back(number<int>(v, "an integer"));
            if (p.index >= 0) list[std::size_t(p.index)] = parsed[0];
            else list = parsed;
            return;
        }
        case FieldKind::ObjectList: {
            auto& list = f.of<std::vector<engine::Object*>>(*c);
            sameLength(list.size());
            std::vector<engine::Object*> parsed;
            for (const auto& v : values) parsed.push_back(objectOrNone(v));
            if (p.index >= 0) list[std::size_t(p.index)] = parsed[0];
            else list = parsed;
            return;
        }
        case FieldKind::Pictures: {
            auto& list = f.of<engine::PictureList>(*c).entries;
            sameLength(list.size());
            std::vector<engine::PictureId> parsed;
            for (const auto& v : values) {
                engine::PictureId id = v == "-" ? engine::kNoPicture : engine_->pictures().id(v);
                if (v != "-" && id == engine::kNoPicture) throw CommandError("no picture \"" + v + "\"");
                parsed.push_back(id);
            }
            if (p.index >= 0) list[std::size_t(p.index)] = parsed[0];
            else list = parsed;
            return;
        }
        case FieldKind::SoundClip:
        case FieldKind::Player: throw CommandError(path + " can't be set from the console");
    }
}

void Console::runFrames(int count) {
    for (int i = 0; i < count; ++i) engine_->tick(kFrame);
}

bool Console::execute(const std::string& rawLine, std::ostream& out) {
    std::string line = rawLine.substr(0, rawLine.find('#'));
    std::vector<std::string> w = words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto args = [&](std::size_t n) {
        if (w.size() != n + 1) throw CommandError(cmd + " takes " + std::to_string(n) + " argument(s)");
    };
    auto print = [&](const std::string& text) { out << (text.empty() ? "-" : text) << '\n'; };
    try {
        if (cmd == "load") {
            args(1);
            engine_->loadScene(w[1]);
        } else if (cmd == "tap") {
            args(1);
            engine::Object& o = objectNamed(w[1]);
            if (!o.shownInHierarchy()) throw CommandError(w[1] + " is not shown");
            engine_->touch(engine_->scene()->worldToCanvas(o.worldCentre()));
        } else if (cmd == "touch") {
            args(2);
            engine_->touch({number<float>(w[1], "a number"), number<float>(w[2], "a number")});
        } else if (cmd == "call") {
            args(1);
            FieldPath p = parsePath(w[1]);
            engine::Object& o = objectNamed(p.object);
            engine::Component* c = o.componentWithHandler(p.field);
            if (!c) throw CommandError("\"" + p.object + "\" has no handler \"" + p.field + "\"");
            engine_->call(*c, *c->classInfo().handler(p.field));
        } else if (cmd == "frame") {
            if (w.size() > 2) throw CommandError("frame takes at most one argument");
            int n = w.size() == 2 ? number<int>(w[1], "a frame count") : 1;
            if (n < 0) throw CommandError("frame count must not be negative");
            runFrames(n);
        } else if (cmd == "wait") {
            args(1);
            double seconds = number<double>(w[1], "a number of seconds");
            if (!(seconds >= 0) || seconds > 1e6) throw CommandError("bad number of seconds");
            runFrames(int(std::ceil(seconds / kFrame - 1e-9)));
        } else if (cmd == "get") {
            args(1);
            print(get(w[1]));
        } else if (cmd == "set") {
            if (w.size() < 3) throw CommandError("set takes OBJECT.FIELD and a value");
            set(w[1], std::vector<std::string>(w.begin() + 2, w.end()));
        } else if (cmd == "shown") {
            args(1);
            print(objectNamed(w[1]).shownInHierarchy() ? "1" : "0");
        } else if (cmd == "pos") {
            args(1);
            engine::Vec3 p = objectNamed(w[1]).localPosition();
            print(engine::formatNumber(p.x) + " " + engine::formatNumber(p.y) + " " + engine::formatNumber(p.z));
        } else if (cmd == "alpha") {
            args(1);
            const engine::Image* image = objectNamed(w[1]).image();
            if (!image) throw CommandError(w[1] + " has no image");
            print(engine::formatNumber(image->alpha));
        } else if (cmd == "picture") {
            args(2);
            const engine::Image* image = objectNamed(w[1]).image();
            if (!image) throw CommandError(w[1] + " has no image");
            FieldPath p = parsePath(w[2]);
            engine::Component* c = objectNamed(p.object).componentWithField(p.field);
            const engine::FieldInfo* f = c ? c->classInfo().field(p.field) : nullptr;
            if (!f || f->kind != FieldKind::Pictures) throw CommandError(w[2] + " is not a picture list");
            const auto& list = f->of<engine::PictureList>(*c);
            int found = -1;
            for (int i = 0; i < int(list.entries.size()) && found < 0; ++i)
                if (image->shows(list, i)) found = i;
            print(engine::formatNumber(found));
        } else if (cmd == "store") {
            args(1);
            auto value = engine_->store().find(w[1]);
            print(value ? engine::formatNumber(*value) : "none");
        } else if (cmd == "put") {
            args(2);
            engine_->store().set(w[1], number<std::int32_t>(w[2], "an integer"));
        } else if (cmd == "sounds") {
            args(0);
            print(joined(sound_->take(), " "));
        } else if (cmd == "log") {
            args(0);
            print(joined(log_->take(), " | "));
        } else if (cmd == "opened") {
            args(0);
            print(joined(browser_->take(), " "));
        } else if (cmd == "ads") {
            throw CommandError("no advert provider yet");
        } else if (cmd == "scene") {
            args(0);
            print(engine_->scene() ? engine_->scene()->name() : "");
        } else if (cmd == "screenshot") {
            args(1);
            if (!screenshot_) throw CommandError("no renderer yet");
            if (std::string failed = screenshot_(*engine_, w[1]); !failed.empty()) throw CommandError(failed);
        } else if (cmd == "kill") {
            // As when the system kills the app: nothing is flushed or shut down.
            out.flush();
            std::fflush(nullptr);
            std::_Exit(0);
        } else {
            throw CommandError("unknown command \"" + cmd + "\"");
        }
    } catch (const std::exception& e) {
        out << "error: " << e.what() << '\n';
        return false;
    }
    return true;
}

int Console::run(std::istream& in, std::ostream& out) {
    int status = 0;
    for (std::string line; std::getline(in, line);) {
        if (!execute(line, out)) status = 1;
        out.flush();
    }
    return status;
}

int consoleMain(int argc, char** argv, Options options) {
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--store") options.storeFile = value();
            else if (arg == "--content") options.content = value();
            else if (arg == "--ads") options.ads = value();
            else throw std::runtime_error("unknown option " + arg);
        } catch (const std::exception& e) {
            std::cerr << "escape console: " << e.what() << '\n';
            return 2;
        }
    }
    if (options.ads != "fill" && options.ads != "nofill") {
        std::cerr << "escape console: --ads takes fill or nofill\n";
        return 2;
    }
    try {
        Console console(options);
        return console.run(std::cin, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "escape console: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace console
