// JSON text read with RapidJSON's SAX reader into its document, with our checks on the way (see
// json_read.h). Engine layer (platform/).
#include "platform/json_read.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace engine {
namespace {

using Stream = rapidjson::InsituStringStream;
using rapidjson::SizeType;

// Strictly JSON (no NaN, no comments, no trailing commas), read in place. (The reader recurses, no
// deeper than the depth the builder allows.)
constexpr unsigned kFlags = rapidjson::kParseInsituFlag;

// Builds the document from the reader's events, checking what the reader leaves out. Keys point
// into the text (it is parsed in place), so they can be kept for the duplicate check. (The values
// wait on a stack of our own, not the document's: RapidJSON's own stack does arithmetic on a null
// pointer as it first grows, which the sanitizers stop at.)
class CheckedBuilder {
public:
    CheckedBuilder(JsonDocument& doc, Stream& in) : alloc_(doc.GetAllocator()), in_(in) {}

    const std::string& error() const { return error_; }
    JsonValue& root() { return values_.back(); }  // once the reader is done

    bool Null() { return put(JsonValue()); }
    bool Bool(bool b) { return put(JsonValue(b)); }
    bool Int(int i) { return put(JsonValue(i)); }
    bool Uint(unsigned u) { return put(JsonValue(u)); }
    bool Int64(std::int64_t i) { return put(JsonValue(i)); }
    bool Uint64(std::uint64_t u) { return put(JsonValue(u)); }
    bool Double(double d) { return put(JsonValue(d)); }
    bool RawNumber(const char* s, SizeType n, bool copy) { return String(s, n, copy); }
    bool String(const char* s, SizeType n, bool) { return whole(s, n) && put(JsonValue(rapidjson::StringRef(s, n))); }

    bool StartObject() { return open(); }
    bool Key(const char* s, SizeType n, bool copy) {
        if (repeated(std::string_view(s, n))) {
            error_ = "the key \"" + std::string(s, n) + "\" appears twice in one object";
            return false;
        }
        return String(s, n, copy);
    }
    bool EndObject(SizeType members) {
        close();
        JsonValue object(rapidjson::kObjectType);
        const std::size_t first = values_.size() - 2 * std::size_t(members);
        for (std::size_t i = first; i < values_.size(); i += 2) object.AddMember(values_[i], values_[i + 1], alloc_);
        values_.resize(first);
        return put(std::move(object));
    }
    bool StartArray() { return open(); }
    bool EndArray(SizeType elements) {
        close();
        JsonValue array(rapidjson::kArrayType);
        array.Reserve(elements, alloc_);
        const std::size_t first = values_.size() - std::size_t(elements);
        for (std::size_t i = first; i < values_.size(); ++i) array.PushBack(values_[i], alloc_);
        values_.resize(first);
        return put(std::move(array));
    }

private:
    struct Level {
        std::size_t firstKey;  // in keys_, while the object has few
        std::unique_ptr<std::unordered_set<std::string_view>> many;
    };

    // True when the innermost object has `key` already; otherwise it is added.
    bool repeated(std::string_view key) {
        Level& level = levels_.back();
        if (level.many) return !level.many->insert(key).second;
        for (std::size_t i = level.firstKey; i < keys_.size(); ++i)
            if (keys_[i] == key) return true;
        keys_.push_back(key);
        // A large object (the scene's pictures) is checked through a set, not key by key.
        if (keys_.size() - level.firstKey > 16) {
            level.many = std::make_unique<std::unordered_set<std::string_view>>(keys_.begin() + long(level.firstKey), keys_.end());
            keys_.resize(level.firstKey);
        }
        return false;
    }

    bool put(JsonValue&& value) {
        values_.push_back(std::move(value));
        return true;
    }
    bool open() {
        if (levels_.size() >= std::size_t(kMaxJsonDepth)) {
            error_ = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
            return false;
        }
        levels_.push_back({keys_.size(), nullptr});
        return true;
    }
    void close() {
        keys_.resize(levels_.back().firstKey);
        levels_.pop_back();
    }
    // Strings are checked here rather than by the reader as it goes, which takes it a third as long
    // again: whole UTF-8 (shortest forms, nothing past U+10FFFF), and no half of a surrogate pair,
    // which the reader writes out for "\udc00" alone.
    bool whole(const char* s, SizeType n) {
        if (utf8(reinterpret_cast<const unsigned char*>(s), n)) return true;
        error_ = "parse error at byte " + std::to_string(in_.Tell()) + ": invalid string: ill-formed UTF-8 or a lone surrogate";
        return false;
    }
    static bool utf8(const unsigned char* s, std::size_t n) {
        for (std::size_t i = 0; i < n;) {
            std::uint64_t eight;
            if (n - i >= 8 && (std::memcpy(&eight, s + i, 8), (eight & 0x8080808080808080u) == 0)) {
                i += 8;  // all ASCII
                continue;
            }
            const unsigned c = s[i];
            if (c < 0x80) {
                ++i;
                continue;
            }
            std::size_t length = 4;
            unsigned low = 0x80, high = 0xBF;  // the byte after the first
            if (c >= 0xC2 && c <= 0xDF) length = 2;
            else if (c >= 0xE0 && c <= 0xEF) length = 3, low = c == 0xE0 ? 0xA0 : low, high = c == 0xED ? 0x9F : high;
            else if (c >= 0xF0 && c <= 0xF4) low = c == 0xF0 ? 0x90 : low, high = c == 0xF4 ? 0x8F : high;
            else return false;
            if (n - i < length || s[i + 1] < low || s[i + 1] > high) return false;
            for (std::size_t k = 2; k < length; ++k)
                if ((s[i + k] & 0xC0) != 0x80) return false;
            i += length;
        }
        return true;
    }

    JsonDocument::AllocatorType& alloc_;
    Stream& in_;  // (for where a fault is)
    std::string error_;
    std::vector<Level> levels_;  // the objects and arrays being read, innermost last
    std::vector<std::string_view> keys_;
    std::vector<JsonValue> values_;  // read and not yet in their object or array, innermost last
};

}  // namespace

std::string parseJsonInPlace(std::string& text, JsonDocument& doc) {
    const std::size_t size = text.size();
    Stream in(text.data());
    CheckedBuilder builder(doc, in);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(in, builder);
    if (!builder.error().empty()) return builder.error();
    if (!result.IsError()) static_cast<JsonValue&>(doc) = builder.root();  // (moved)
    std::size_t at = result.IsError() ? result.Offset() : in.Tell();
    if (result.Code() == rapidjson::kParseErrorNumberTooBig) {
        // The number is ahead of where the text was rewritten in place: still as written.
        std::size_t end = at;
        while (end < size && std::strchr("+-.0123456789eE", text[end]) && text[end] != '\0') ++end;
        return "number overflow parsing '" + text.substr(at, end - at) + "'";
    }
    if (result.IsError()) return "parse error at byte " + std::to_string(at) + ": " + rapidjson::GetParseError_En(result.Code());
    // The reader stops at a NUL byte as at the end of the text.
    if (at != size) return "parse error at byte " + std::to_string(at) + ": " + rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentRootNotSingular);
    return "";
}

namespace {

void appendJson(std::string& out, const JsonValue& value) {
    switch (value.GetType()) {
        case rapidjson::kNullType: out += "null"; return;
        case rapidjson::kFalseType: out += "false"; return;
        case rapidjson::kTrueType: out += "true"; return;
        case rapidjson::kStringType: appendJsonString(out, {value.GetString(), value.GetStringLength()}); return;
        case rapidjson::kNumberType: {
            char text[32];
            if (value.IsUint64()) std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value.GetUint64()));
            else if (value.IsInt64()) std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value.GetInt64()));
            else std::snprintf(text, sizeof text, "%.17g", value.GetDouble());
            out += text;
            return;
        }
        case rapidjson::kArrayType: {
            char between = '[';
            for (const JsonValue& entry : value.GetArray()) out += std::exchange(between, ','), appendJson(out, entry);
            out += between == '[' ? "[]" : "]";
            return;
        }
        case rapidjson::kObjectType: {
            char between = '{';
            for (const auto& member : value.GetObject()) {
                out += std::exchange(between, ',');
                appendJson(out, member.name);
                out += ':';
                appendJson(out, member.value);
            }
            out += between == '{' ? "{}" : "}";
            return;
        }
    }
}

}  // namespace

std::string jsonText(const JsonValue& value) {
    std::string out;
    appendJson(out, value);
    return out;
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char ch : text) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(ch));
                    out += escape;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void appendJsonNumber(std::string& out, float number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(number));  // (nine digits read back as the same float)
    out += text;
}

const char* jsonTypeName(const JsonValue& value) {
    switch (value.GetType()) {
        case rapidjson::kNullType: return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType: return "boolean";
        case rapidjson::kNumberType: return "number";
        case rapidjson::kStringType: return "string";
        case rapidjson::kArrayType: return "array";
        case rapidjson::kObjectType: return "object";
    }
    return "value";
}

}  // namespace engine
