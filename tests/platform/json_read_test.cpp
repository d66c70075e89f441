// The JSON reader every file of the game goes through: what it takes and what it refuses, with
// the reason it gives. Tests (tests/platform).
#include "platform/json_read.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// nested(3) gives [[[]]], so the depth equals the count of opening brackets and the innermost list
// is empty.
std::string nested(int depth) { return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']'); }

// An object of `count` keys k0, k1, ..., with `extra` appended inside it.
std::string manyKeys(int count, const std::string& extra = "") {
    // manyKeys(2) gives {"k0":0,"k1":1}. The text in `extra` goes in as it stands, so it must
    // bring its own leading comma.
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + extra + "}";
}

TEST(JsonRead, RefusesWhatNoFileOfTheGameHoldsAndSaysWhy) {
    struct Case {
        const char* what;
        std::string text;
        std::string reason;  // what the reason says
    };
    // The duplicates come in objects of different sizes and places: k17 repeats a key from the
    // middle of 40, while k16 directly follows its first use, the last of 17. The texts with a raw
    // NUL give their length, 5 or 7 bytes, because a string built from the bare literal would end
    // at the NUL.
    const std::vector<Case> cases = {
        {"a key twice in a small object", R"({"a": 1, "b": {"c": 2}, "a": 3})", "the key \"a\" appears twice in one object"},
        {"a key twice in a large object", manyKeys(40, R"(, "k17": 0)"), "the key \"k17\" appears twice"},
        {"a key twice at the end of a large object", manyKeys(17, R"(, "k16": 0)"), "the key \"k16\" appears twice"},
        {"nested past the limit", nested(engine::kMaxJsonDepth + 1), "nested more than 400 levels deep"},
        {"nested far past the limit", nested(100000), "nested more than 400 levels deep"},
        {"a number past any double", "[1, 1e400]", "number overflow parsing '1e400'"},
        {"a negative number past any double", R"({"x": -2.5e999})", "number overflow parsing '-2.5e999'"},
        {"NaN", "[NaN]", "parse error"},
        {"Infinity", "[Infinity]", "parse error"},
        {"cut short", R"({"a": [1, 2)", "parse error"},
        {"a trailing comma", "[1, 2,]", "parse error"},
        {"a comment", "[1] // no", "parse error"},
        {"a second value", "{} {}", "parse error"},
        {"a NUL byte after the value", std::string("{}\0{}", 5), "parse error at byte 2"},
        {"a NUL byte in a string", std::string("[\"a\0b\"]", 7), "parse error"},
        {"bytes that are no UTF-8", "[\"caf\xe9\"]", "ill-formed UTF-8"},
        {"a UTF-8 sequence cut short", "{\"\xe3\x81\": 1}", "ill-formed UTF-8"},
        {"an overlong UTF-8 form", "[\"\xc0\xaf\"]", "ill-formed UTF-8"},
        {"a surrogate written as UTF-8", "[\"\xed\xa0\x80\"]", "ill-formed UTF-8"},
        {"a low surrogate escaped alone", R"(["\udc00"])", "lone surrogate"},
        {"a high surrogate escaped alone", R"(["\ud800x"])", "parse error"},
        {"empty", "", "parse error"},
    };
    // The parser works in the text it is given and the cases are const, so each gets its own copy,
    // declared before the document so that it outlives it.
    for (const Case& c : cases) {
        std::string text = c.text;
        engine::JsonDocument doc;
        std::string reason = engine::parseJsonInPlace(text, doc);
        // An accepted text gives an empty reason, in which no expected words can be found, so
        // wrongly taking a text fails here too.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": \"" << reason << "\"";
    }
}

TEST(JsonRead, TakesWhatTheGamesFilesHold) {
    struct Case {
        const char* what;
        std::string text;
    };
    // These sit just on the accepted side of the refusals: depth exactly at the limit, equal keys
    // in separate objects, a key that is the start of another, and a NUL written as an escape.
    // 18446744073709551615 is the largest unsigned 64-bit value; the number after it must still be
    // taken.
    const std::vector<Case> cases = {
        {"nested to the limit", nested(engine::kMaxJsonDepth)},
        {"a large object of different keys", manyKeys(2000)},
        {"one key in objects side by side", R"([{"a": 1}, {"a": 2}, {"b": {"a": 3}}])"},
        {"keys that differ only past their start", R"({"Panel1_In": 1, "Panel1_Im": 2, "Panel1_I": 3})"},
        {"UTF-8 and escapes", "{\"caf\xc3\xa9 \xe3\x81\x82 \xf0\x9f\x94\x91\": \"\\u00e9\\ud83d\\udd11\\n\\\"\"}"},
        {"numbers of every kind", "[0, -0, 1.5, -2e-3, 4294967296, 18446744073709551615, 18446744073709551616, 1e308]"},
        {"a NUL escaped in a string", R"(["a\u0000b"])"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        engine::JsonDocument doc;
        EXPECT_EQ(engine::parseJsonInPlace(text, doc), "") << c.what;
    }
}

TEST(JsonRead, ReadsValuesAsWritten) {
    std::string text = R"({"name": "K\u00e9y\n", "list": [1, -2, 2.5, true, null], "big": 3000000000, "inner": {"x": 1}})";
    engine::JsonDocument doc;
    ASSERT_EQ(engine::parseJsonInPlace(text, doc), "");
    EXPECT_EQ(std::string(doc["name"].GetString(), doc["name"].GetStringLength()), "K\xc3\xa9y\n");
    EXPECT_EQ(doc["list"][1].GetInt(), -2);
    EXPECT_EQ(doc["list"][2].GetDouble(), 2.5);
    // 3000000000 is above 2147483647, the largest int, so it must be held as a wider type and not
    // wrap round.
    EXPECT_TRUE(doc["big"].IsUint64() && !doc["big"].IsInt());
    // Members come back in their order and without spaces, the newline escaped again and the
    // accented letter left as UTF-8. The literal is split because a raw string would not turn
    // \xc3\xa9 into bytes.
    EXPECT_EQ(engine::jsonText(doc), R"({"name":"K)" "\xc3\xa9" R"(y\n","list":[1,-2,2.5,true,null],"big":3000000000,"inner":{"x":1}})");
}

TEST(JsonWrite, StringsAndNumbersReadBackAsTheyWere) {
    std::string out;
    engine::appendJsonString(out, std::string("a\"b\\c\n\t\r\x01 \xc3\xa9", 12));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\n\\t\\r\\u0001 \xc3\xa9\"");
    for (float f : {0.0f, 1.5f, -360.0f, 0.1f, 123456.789f, 1e-7f, 3.4e38f}) {
        std::string number;
        engine::appendJsonNumber(number, f);
        std::string list = "[" + number + "]";
        engine::JsonDocument doc;
        ASSERT_EQ(engine::parseJsonInPlace(list, doc), "") << number;
        // Exact equality: the digits written must be enough for the double read back to narrow to
        // the same float, even for 0.1f, which has no exact binary form.
        EXPECT_EQ(float(doc[0].GetDouble()), f) << number;
    }
    std::string none;
    // JSON has no NaN, and the reader refuses the bare word, so null is written to keep the output
    // readable.
    engine::appendJsonNumber(none, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(none, "null");
}

}  // namespace
