// core/record.h: a record's JSON members declared once, in one list that writes the record and describes
// it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/shape.h"
#include "core/text.h"

namespace pellora {

// One member: its JSON name and the field that holds it. An optional field is written as null when unset,
// or left out when `omitted_when_unset`.
template <class Owner, class Value> struct Member {
    std::string_view key;
    Value Owner::*field;
    bool omitted_when_unset = false;
};

template <class Owner, class Value>
[[nodiscard]] constexpr Member<Owner, Value> member(std::string_view key, Value Owner::*field)
{
    return { key, field };
}

// A member that is only there when its optional field is set.
template <class Owner, class Value>
[[nodiscard]] constexpr Member<Owner, std::optional<Value>> member_when_set(
    std::string_view key, std::optional<Value> Owner::*field)
{
    return { key, field, true };
}

// Specialised beside each record: `static constexpr std::string_view name` (what callers call the
// record) and `static constexpr auto members`, a tuple of member() in JSON order.
template <class T> struct RecordOf;

template <class T>
concept Record = requires
{
    {
        RecordOf<T>::name
        } -> std::convertible_to<std::string_view>;
    RecordOf<T>::members;
};

// A value as JSON: a path as its text (path_text), a record as its members in the order of its list, an
// unset optional as null, a variant as the value it holds, a list element by element, anything else as
// the JSON library writes it.
template <class T> [[nodiscard]] nlohmann::ordered_json as_json(T const& value);
template <class T> [[nodiscard]] nlohmann::ordered_json as_json(std::optional<T> const& value);
template <class T> [[nodiscard]] nlohmann::ordered_json as_json(std::vector<T> const& value);
template <class... T> [[nodiscard]] nlohmann::ordered_json as_json(std::variant<T...> const& value);

// The JSON library writes a record through this too (a record inside a value of its own types).
template <Record T> void to_json(nlohmann::ordered_json& out, T const& record) { out = as_json(record); }

template <class T> nlohmann::ordered_json as_json(T const& value)
{
    if constexpr (std::is_same_v<T, std::filesystem::path>) {
        return path_text(value);
    } else if constexpr (Record<T>) {
        auto out = nlohmann::ordered_json::object();
        // The keys of a record are distinct: they are appended to the object's storage as they come, not
        // looked for first.
        using Object = nlohmann::ordered_json::object_t;
        auto& stored = static_cast<Object::Container&>(out.get_ref<Object&>());
        std::apply(
            [&](auto const&... members) {
                stored.reserve(sizeof...(members));
                auto const write = [&](auto const& m) {
                    auto const& member = value.*(m.field);
                    if constexpr (requires { member.has_value(); }) {
                        if (m.omitted_when_unset && !member.has_value())
                            return;
                    }
                    stored.emplace_back(std::string(m.key), as_json(member));
                };
                (write(members), ...);
            },
            RecordOf<T>::members);
        return out;
    } else {
        return nlohmann::ordered_json(value);
    }
}

template <class T> nlohmann::ordered_json as_json(std::optional<T> const& value)
{
    return value ? as_json(*value) : nlohmann::ordered_json(nullptr);
}

template <class T> nlohmann::ordered_json as_json(std::vector<T> const& value)
{
    auto out = nlohmann::ordered_json::array();
    out.get_ref<nlohmann::ordered_json::array_t&>().reserve(value.size());
    for (auto const& item : value)
        out.push_back(as_json(item));
    return out;
}

template <class... T> nlohmann::ordered_json as_json(std::variant<T...> const& value)
{
    return std::visit([](auto const& held) { return as_json(held); }, value);
}

template <Record T> struct ShapeOf<T> {
    static Shape get()
    {
        Shape shape { .kind = Shape::Kind::Record, .name = std::string(RecordOf<T>::name) };
        std::apply(
            [&](auto const&... members) {
                auto const add = [&](auto const& m) {
                    using Value = std::remove_cvref_t<decltype(std::declval<T const&>().*(m.field))>;
                    auto value_shape = shape_of<Value>();
                    // A member left out when unset is never null.
                    if (m.omitted_when_unset)
                        value_shape = value_shape.items.at(0);
                    shape.members.push_back(
                        { std::string(m.key), std::move(value_shape), m.omitted_when_unset });
                };
                (add(members), ...);
            },
            RecordOf<T>::members);
        return shape;
    }
};

} // namespace pellora
