// The screen in words for the web page, as JSON. Front end (frontends/web).
#include "frontends/web/web_words.h"

#include <cmath>
#include <initializer_list>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace web {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void text(Writer& out, const std::string& s) { out.String(s.data(), rapidjson::SizeType(s.size())); }

void texts(Writer& out, const std::vector<std::string>& list) {
    out.StartArray();
    for (const std::string& s : list) text(out, s);
    out.EndArray();
}

// Canvas pixels; a place that is no number at all is written as null, as JSON has no NaN.
void numbers(Writer& out, std::initializer_list<float> list) {
    out.StartArray();
    for (float f : list) std::isfinite(f) ? out.Double(double(f)) : out.Null();
    out.EndArray();
}

}  // namespace

std::string screenWordsJson(const engine::Engine& engine, engine::ScreenWords& last) {
    engine::ScreenWords now = engine::readScreen(engine);
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    out.Key("description"), text(out, now.description);
    out.Key("seen"), texts(out, now.seen);
    out.Key("news"), texts(out, engine::newsBetween(last, now));
    out.Key("controls");
    out.StartArray();
    const engine::SpokenControl* back = now.back();
    for (const engine::SpokenControl& c : now.controls) {
        out.StartObject();
        out.Key("name"), text(out, c.name);
        out.Key("label"), text(out, c.label);
        out.Key("words"), text(out, c.words);
        out.Key("back"), out.Bool(&c == back);
        out.Key("press"), numbers(out, {c.press.x, c.press.y});
        out.Key("bounds"), numbers(out, {c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h});
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    last = std::move(now);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace web
