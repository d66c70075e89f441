// The export's values written with RapidJSON (see export_json.h). Game layer (game/).
#include "game/export_json.h"

#include <stdexcept>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace game {

// Keeps one JSON value in a variant, builds it from braces or step by step, and writes it through
// RapidJSON. Braces are read by shape: {{"a", 1}} is an object, but so is {{"a", "b"}, {"c",
// "d"}}, and rows like these stay a list only through Json::array. Adding to a value of the wrong
// kind throws std::bad_variant_access. dump starts write on the root, and write calls itself for
// nested values.
Json::Json(std::initializer_list<Json> items) {
    bool pairs = true;
    for (const Json& item : items) {
        const List* pair = std::get_if<List>(&item.value_);
        pairs = pairs && pair && pair->size() == 2 && std::holds_alternative<std::string>((*pair)[0].value_);
    }
    // pairs is still true when there are no items, so the size test is what makes empty braces a
    // list.
    if (!pairs || items.size() == 0) {
        value_ = List(items);
        return;
    }
    Members members;
    for (const Json& item : items) {
        const List& pair = std::get<List>(item.value_);
        members.emplace_back(std::get<std::string>(pair[0].value_), pair[1]);
    }
    value_ = std::move(members);
}

// The shared empty list lets a loop over a non-list run zero times; operator[] and back still need
// an entry to exist.
const Json::List& Json::list() const {
    static const List none;
    const List* list = std::get_if<List>(&value_);
    return list ? *list : none;
}

void Json::push_back(Json item) {
    if (is_null()) value_ = List{};
    std::get<List>(value_).push_back(std::move(item));
}

// The reference points into the members vector, so use it before adding another key to the same
// object, which may move the entries.
Json& Json::operator[](std::string_view key) {
    if (is_null()) value_ = Members{};
    Members& members = std::get<Members>(value_);
    for (auto& [name, value] : members)
        if (name == key) return value;
    return members.emplace_back(std::string(key), Json()).second;
}

template <class Writer>
void Json::write(Writer& out) const {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) out.Null();
            else if constexpr (std::is_same_v<T, bool>) out.Bool(v);
            else if constexpr (std::is_same_v<T, std::int64_t>) out.Int64(v);
            else if constexpr (std::is_same_v<T, std::uint64_t>) out.Uint64(v);
            else if constexpr (std::is_same_v<T, double>) out.Double(v);
            else if constexpr (std::is_same_v<T, std::string>) out.String(v.data(), rapidjson::SizeType(v.size()));
            else if constexpr (std::is_same_v<T, List>) {
                out.StartArray();
                for (const Json& item : v) item.write(out);
                out.EndArray();
            } else {
                out.StartObject();
                for (const auto& [key, value] : v) {
                    out.Key(key.data(), rapidjson::SizeType(key.size()));
                    value.write(out);
                }
                out.EndObject();
            }
        },
        value_);
}

std::string Json::dump() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    write(out);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace game
