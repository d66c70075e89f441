// The values the tables export writes, built as they read: {{"key", value}, ...} is an object
// (its keys in the order given), {a, b, ...} a list, and written as compact JSON by RapidJSON's
// writer. Game layer (game/).
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

class Json {
public:
    using List = std::vector<Json>;
    using Members = std::vector<std::pair<std::string, Json>>;  // in the order they are written

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool b) : value_(b) {}
    template <std::signed_integral T>
    Json(T n) : value_(std::int64_t(n)) {}
    template <std::unsigned_integral T>
    Json(T n) : value_(std::uint64_t(n)) {}
    Json(double n) : value_(n) {}
    Json(std::string text) : value_(std::move(text)) {}
    Json(const char* text) : value_(std::string(text)) {}
    Json(std::string_view text) : value_(std::string(text)) {}
    // A list of anything a value is made of (not text, which is a string).
    template <std::ranges::input_range Range>
        requires(!std::convertible_to<Range, std::string_view> && !std::same_as<std::remove_cvref_t<Range>, Json>)
    Json(const Range& items) : value_(List(std::ranges::begin(items), std::ranges::end(items))) {}
    // An object when every item is a [text, value] pair, else a list.
    Json(std::initializer_list<Json> items);

    static Json array(std::initializer_list<Json> items = {}) { return Json(List(items)); }
    static Json object() { return Json(Members{}); }

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(value_); }
    bool is_array() const { return std::holds_alternative<List>(value_); }

    // A list's entries (none for anything else).
    List::const_iterator begin() const { return list().begin(); }
    List::const_iterator end() const { return list().end(); }
    const Json& operator[](std::size_t i) const { return list()[i]; }
    const Json& back() const { return list().back(); }
    std::size_t size() const { return list().size(); }  // of a list
    void push_back(Json item);  // onto a list (null becomes one)

    // An object's member, added as null when it is missing (null becomes an object).
    Json& operator[](std::string_view key);

    template <std::integral T>
    T get() const {
        if (auto* n = std::get_if<std::int64_t>(&value_)) return T(*n);
        return T(std::get<std::uint64_t>(value_));
    }

    std::string dump() const;  // compact JSON, no spaces

private:
    explicit Json(List list) : value_(std::move(list)) {}
    explicit Json(Members members) : value_(std::move(members)) {}
    const List& list() const;

    template <class Writer>
    void write(Writer& out) const;

    std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, List, Members> value_;
};

}  // namespace game
