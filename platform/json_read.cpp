// JSON text read with RapidJSON's SAX reader into its document, with our checks on the way (see
// json_read.h). Engine layer (platform/).
#include "platform/json_read.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {
namespace {

using Stream = rapidjson::InsituStringStream;
using rapidjson::SizeType;

// Strictly JSON (no NaN, no comments), strings checked as UTF-8, numbers rounded as strtod does,
// and no recursion however deep the text goes.
constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag;

// Passes the reader's events on to the document, checking what the reader leaves out. Keys point
// into the text (it is parsed in place), so they can be kept for the duplicate check.
class CheckedBuilder {
public:
    CheckedBuilder(JsonDocument& doc, Stream& in, bool escapes) : doc_(doc), in_(in), escapes_(escapes) {}

    const std::string& error() const { return error_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(std::int64_t i) { return doc_.Int64(i); }
    bool Uint64(std::uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
    bool String(const char* s, SizeType n, bool copy) { return whole(s, n) && doc_.String(s, n, copy); }

    bool StartObject() { return open() && doc_.StartObject(); }
    bool Key(const char* s, SizeType n, bool copy) {
        if (!whole(s, n)) return false;
        std::string_view key(s, n);
        Level& level = levels_.back();
        if (level.many) {
            if (!level.many->insert(key).second) return twice(key);
        } else {
            for (std::size_t i = level.firstKey; i < keys_.size(); ++i)
                if (keys_[i] == key) return twice(key);
            keys_.push_back(key);
            // A large object (the scene's pictures) is checked through a set, not key by key.
            if (keys_.size() - level.firstKey > 16) {
                level.many = std::make_unique<std::unordered_set<std::string_view>>(keys_.begin() + long(level.firstKey), keys_.end());
                keys_.resize(level.firstKey);
            }
        }
        return doc_.Key(s, n, copy);
    }
    bool EndObject(SizeType members) { return close(), doc_.EndObject(members); }
    bool StartArray() { return open() && doc_.StartArray(); }
    bool EndArray(SizeType elements) { return close(), doc_.EndArray(elements); }

private:
    struct Level {
        std::size_t firstKey;  // in keys_, while the object has few
        std::unique_ptr<std::unordered_set<std::string_view>> many;
    };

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
    bool twice(std::string_view key) {
        error_ = "the key \"" + std::string(key) + "\" appears twice in one object";
        return false;
    }
    // The reader takes "\udc00" alone and writes it as a UTF-8 sequence no UTF-8 text holds: a
    // low surrogate must follow a high one. (Only an escape makes one: the raw text is checked.)
    bool whole(const char* s, SizeType n) {
        if (!escapes_) return true;
        for (SizeType i = 0; i + 1 < n; ++i)
            if (static_cast<unsigned char>(s[i]) == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0) {
                error_ = "parse error at byte " + std::to_string(in_.Tell()) +
                         ": invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF";
                return false;
            }
        return true;
    }

    JsonDocument& doc_;
    Stream& in_;  // (for where a fault is)
    const bool escapes_;
    std::string error_;
    std::vector<Level> levels_;  // the objects and arrays being read, innermost last
    std::vector<std::string_view> keys_;
};

}  // namespace

std::string parseJsonInPlace(std::string& text, JsonDocument& doc) {
    const std::size_t size = text.size();
    Stream in(text.data());
    CheckedBuilder builder(doc, in, text.find("\\u") != std::string::npos);
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    auto read = [&](JsonDocument&) {
        result = reader.Parse<kFlags>(in, builder);
        return !result.IsError();
    };
    doc.Populate(read);
    if (!builder.error().empty()) return builder.error();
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

std::string jsonText(const JsonValue& value) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    value.Accept(writer);
    return std::string(out.GetString(), out.GetSize());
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
