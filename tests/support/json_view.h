// JSON files read for the tests with RapidJSON (through the engine's own reader), and a light view
// of their values that reads the way the tests check them: a missing key reads as null and an
// absent list as empty, and a value converts to the text or number it is compared with.
// Tests (tests/support).
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json_read.h"

namespace testing_support {

class JsonView {
public:
    JsonView() = default;
    explicit JsonView(const engine::JsonValue* value) : v_(value && !value->IsNull() ? value : nullptr) {}

    bool is_null() const { return !v_; }
    // The value itself, for a reader that takes RapidJSON's (the conditions), or null.
    const engine::JsonValue* raw() const { return v_; }
    bool is_array() const { return v_ && v_->IsArray(); }
    bool is_object() const { return v_ && v_->IsObject(); }
    bool is_string() const { return v_ && v_->IsString(); }
    bool contains(const std::string& key) const { return is_object() && v_->HasMember(key.c_str()); }
    std::size_t size() const { return is_array() ? v_->Size() : is_object() ? v_->MemberCount() : 0; }

    JsonView operator[](const std::string& key) const {
        if (!is_object()) return JsonView();
        auto at = v_->FindMember(key.c_str());
        return at == v_->MemberEnd() ? JsonView() : JsonView(&at->value);
    }
    JsonView operator[](const char* key) const { return (*this)[std::string(key)]; }
    JsonView operator[](std::size_t i) const { return is_array() && i < v_->Size() ? JsonView(&(*v_)[rapidjson::SizeType(i)]) : JsonView(); }
    JsonView operator[](int i) const { return (*this)[std::size_t(i)]; }

    // A list's entries (none for anything else), and an object's members in file order.
    std::vector<JsonView> entries() const {
        std::vector<JsonView> out;
        if (is_array())
            for (const engine::JsonValue& e : v_->GetArray()) out.emplace_back(&e);
        return out;
    }
    std::vector<std::pair<std::string, JsonView>> items() const {
        std::vector<std::pair<std::string, JsonView>> out;
        if (is_object())
            for (const auto& m : v_->GetObject()) out.emplace_back(std::string(m.name.GetString(), m.name.GetStringLength()), JsonView(&m.value));
        return out;
    }

    // The value as a T: text, int, float, bool, a list of texts or a table of texts. Anything else
    // throws, which fails the test that reads it.
    template <class T>
    T get() const {
        if constexpr (std::is_same_v<T, std::string>) {
            need(is_string(), "a text");
            return std::string(v_->GetString(), v_->GetStringLength());
        } else if constexpr (std::is_same_v<T, int>) {
            need(v_ && v_->IsInt(), "an int");
            return v_->GetInt();
        } else if constexpr (std::is_same_v<T, float>) {
            need(v_ && v_->IsNumber(), "a number");
            return float(v_->GetDouble());
        } else if constexpr (std::is_same_v<T, bool>) {
            need(v_ && v_->IsBool(), "true or false");
            return v_->GetBool();
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            need(is_array(), "a list");
            T out;
            for (const JsonView& e : entries()) out.push_back(e.get<std::string>());
            return out;
        } else {
            static_assert(std::is_same_v<T, std::map<std::string, std::string>>);
            need(is_object(), "an object");
            T out;
            for (const auto& [key, entry] : items()) out[key] = entry.template get<std::string>();
            return out;
        }
    }

    template <class T>
    T value(const std::string& key, T otherwise) const {
        JsonView v = (*this)[key];
        return v.is_null() ? otherwise : v.get<T>();
    }
    std::string value(const std::string& key, const char* otherwise) const { return value<std::string>(key, otherwise); }

    operator std::string() const { return get<std::string>(); }
    operator int() const { return get<int>(); }
    operator float() const { return get<float>(); }

    friend bool operator==(const JsonView& a, const std::string& b) { return a.is_string() && a.get<std::string>() == b; }
    friend bool operator==(const JsonView& a, const char* b) { return a == std::string(b); }
    friend bool operator==(const JsonView& a, int b) { return a.v_ && a.v_->IsInt() && a.v_->GetInt() == b; }
    friend std::ostream& operator<<(std::ostream& out, const JsonView& v) {
        return out << (v.v_ ? engine::jsonText(*v.v_) : "null");
    }

private:
    void need(bool ok, const char* what) const {
        if (!ok) throw std::runtime_error(std::string("not ") + what + ": " + (v_ ? engine::jsonText(*v_) : "null"));
    }

    const engine::JsonValue* v_ = nullptr;
};

// A JSON text read whole; its values are viewed through root().
class JsonFile {
public:
    explicit JsonFile(std::string text) : text_(std::move(text)) {
        std::string why = engine::parseJsonInPlace(text_, doc_);
        if (!why.empty()) throw std::runtime_error(why);
    }
    static std::unique_ptr<JsonFile> read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error(path.string() + " not found");
        std::stringstream text;
        text << in.rdbuf();
        return std::make_unique<JsonFile>(text.str());
    }
    JsonView root() const { return JsonView(&doc_); }
    engine::JsonDocument& document() { return doc_; }

private:
    std::string text_;  // the document's strings point into it
    engine::JsonDocument doc_;
};

}  // namespace testing_support
