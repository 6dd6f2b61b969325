// core/shape.h: the shape of a value as JSON, so the commands' arguments and results can be described to
// their callers from the C++ types themselves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace pellora {

struct ShapeMember;

struct Shape {
    enum class Kind {
        Null, // always null
        Boolean,
        Number,
        Text,
        Choice, // one of the texts of `choices`
        List, // an array of `items[0]`
        OrNull, // `items[0]` or null
        OneOf, // one of `items`
        Record, // the object `name` with `members`
        Any, // any JSON value
    };
    Kind kind = Kind::Any;
    std::string name;
    std::vector<std::string> choices;
    std::vector<Shape> items;
    std::vector<ShapeMember> members;

    bool operator==(Shape const&) const = default;
};

struct ShapeMember {
    std::string key;
    Shape shape;
    // The member may be left out of the object (an argument's optional member, a reply's member that is
    // only there when it says something).
    bool may_be_absent = false;

    bool operator==(ShapeMember const&) const = default;
};

// What a type looks like as JSON. Specialised beside each record, choice and reply of its own form; the
// generic ones below cover texts, numbers, lists and the standard wrappers.
template <class T, class = void> struct ShapeOf;

template <class T> [[nodiscard]] Shape shape_of() { return ShapeOf<std::remove_cvref_t<T>>::get(); }

[[nodiscard]] inline Shape simple_shape(Shape::Kind kind) { return { .kind = kind }; }
[[nodiscard]] inline Shape wrapping_shape(Shape::Kind kind, std::vector<Shape> items)
{
    return { .kind = kind, .items = std::move(items) };
}

template <> struct ShapeOf<void> {
    static Shape get() { return simple_shape(Shape::Kind::Null); }
};
template <> struct ShapeOf<std::nullptr_t> {
    static Shape get() { return simple_shape(Shape::Kind::Null); }
};
template <> struct ShapeOf<bool> {
    static Shape get() { return simple_shape(Shape::Kind::Boolean); }
};
template <class T> struct ShapeOf<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static Shape get() { return simple_shape(Shape::Kind::Number); }
};
template <> struct ShapeOf<std::string> {
    static Shape get() { return simple_shape(Shape::Kind::Text); }
};
// Paths are written as text (path_text).
template <> struct ShapeOf<std::filesystem::path> {
    static Shape get() { return simple_shape(Shape::Kind::Text); }
};
template <> struct ShapeOf<nlohmann::ordered_json> {
    static Shape get() { return simple_shape(Shape::Kind::Any); }
};
template <class T> struct ShapeOf<std::optional<T>> {
    static Shape get() { return wrapping_shape(Shape::Kind::OrNull, { shape_of<T>() }); }
};
template <class T> struct ShapeOf<std::vector<T>> {
    static Shape get() { return wrapping_shape(Shape::Kind::List, { shape_of<T>() }); }
};
template <class... T> struct ShapeOf<std::variant<T...>> {
    static Shape get() { return wrapping_shape(Shape::Kind::OneOf, { shape_of<T>()... }); }
};

} // namespace pellora
