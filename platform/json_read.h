// JSON text read with RapidJSON, with the checks every reader of the game's files makes: a key
// given twice in one object, nesting deep enough to exhaust the stack later, a number past any
// double, text that is not UTF-8, and nothing but the one value in the text. Engine layer (platform/).
#pragma once

#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace engine {

using JsonValue = rapidjson::Value;
using JsonDocument = rapidjson::Document;

// JSON objects and arrays inside each other (an object of a scene takes two levels per level).
constexpr int kMaxJsonDepth = 400;

// Parses `text` into `doc` in place: its strings are decoded inside `text`, and the document's
// strings point there, so `text` must stay as it is while `doc` lives. Returns why the text was
// refused, or "" when it was read.
std::string parseJsonInPlace(std::string& text, JsonDocument& doc);

// A value as compact JSON text (as the game writes it: no spaces).
std::string jsonText(const JsonValue& value);

// The little JSON the engine writes (the web saves, the screen in words, messages) is written by
// these two rather than by RapidJSON's writer, which would add more code to the web page's engine
// than all the writing it does. `text` quoted, with '"', '\\' and control characters escaped:
void appendJsonString(std::string& out, std::string_view text);
// A number as text that reads back as the same float; null when it is no number.
void appendJsonNumber(std::string& out, float number);

// "null", "boolean", "number", "string", "array" or "object", for messages.
const char* jsonTypeName(const JsonValue& value);

}  // namespace engine
