// core/bridge/command.h: one command declared once: its name, its arguments with their keys, types and
// path checks, its thread and its body, whose parameter and result types the declaration is checked
// against when it is compiled.
#pragma once

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/bridge/args.h"
#include "core/bridge/context.h"
#include "core/bridge/reply.h"
#include "core/profile/profile_look.h"
#include "core/shape.h"

namespace pellora {

enum class RunsOn {
    Main, // to completion on the calling thread, one at a time
    Worker, // on the pool for blocking work; the reply comes when the work ends
};

// Runs a body on the arguments decoded (and path-checked) in the order of the command's specs.
using CommandBody = std::function<Result<json>(Context&, std::vector<ArgValue>&)>;

struct CommandSpec {
    std::string_view name;
    std::vector<ArgSpec> args;
    RunsOn runs_on;
    CommandBody body;
    // The shape of the reply when the body succeeds.
    Shape (*result)() = nullptr;
};

// The kinds of argument: what the JSON value must be, what the bridge checks, and the type the body
// receives.
namespace arg {

template <ArgType Type, class Value, PathCheck Check = PathCheck::None,
    Shape (*ShapeOfValue)() = &shape_of<Value>>
struct Kind {
    static constexpr ArgType type = Type;
    static constexpr PathCheck check = Check;
    static constexpr Shape (*shape)() = ShapeOfValue;
    using value = Value;
};

using Text = Kind<ArgType::Text, std::string>;
using OptionalText = Kind<ArgType::OptionalText, std::optional<std::string>>;
using TextList = Kind<ArgType::TextList, std::vector<std::string>>;
using U32 = Kind<ArgType::U32, std::uint32_t>;
using Port = Kind<ArgType::Port, std::uint16_t>;
using OptionalPort = Kind<ArgType::OptionalPort, std::optional<std::uint16_t>>;
using OptionalBoolean = Kind<ArgType::OptionalBoolean, std::optional<bool>>;
// The look members of a profile's record (read_profile_look), read by the body.
using Look = Kind<ArgType::Object, json, PathCheck::None, &profile_look_shape>;
using Metadata = Kind<ArgType::Metadata, ProfileMetadata>;
// true or false, null or left out (false).
// A folder that passes validate_path; the body gets its canonical path.
using ResolvedFolder = Kind<ArgType::Text, std::filesystem::path, PathCheck::Resolved>;
// A folder that passes validate_path; the body gets the path as sent.
using FolderAsGiven = Kind<ArgType::Text, std::filesystem::path, PathCheck::AsGiven>;

// One argument of a command: its key and kind.
template <class K> struct Named {
    std::string_view key;
};

template <class K> [[nodiscard]] constexpr Named<K> named(std::string_view key) { return { key }; }

} // namespace arg

namespace command_detail {

template <class T> struct ReplyValue {
    using type = T;
};
template <class T> struct ReplyValue<Result<T>> {
    using type = T;
};

// The parameter types of a body that is a function or a lambda with declared parameter types; none for a
// generic lambda, which is then only checked by calling it.
template <class F> struct Parameters {
    using types = void;
};
template <class R, class... P> struct Parameters<R (*)(P...)> {
    using types = std::tuple<std::remove_cvref_t<P>...>;
};
template <class R, class... P> struct Parameters<R(P...)> : Parameters<R (*)(P...)> {
};
template <class C, class R, class... P> struct Parameters<R (C::*)(P...) const> : Parameters<R (*)(P...)> {
};
template <class F>
requires requires { &F::operator(); }
struct Parameters<F> : Parameters<decltype(&F::operator())> { };

template <class Body, class... K> constexpr bool takes_context()
{
    return std::is_invocable_v<Body const&, Context&, typename K::value&...>;
}

// A body takes the decoded values exactly as their kinds declare them (by value or by reference): a text
// never turns into a path on the way, nor a narrower number into a wider one.
template <class Body, class... K> constexpr bool parameters_match()
{
    using Declared = typename Parameters<std::decay_t<Body>>::types;
    if constexpr (std::is_void_v<Declared>)
        return true;
    else if constexpr (takes_context<Body, K...>())
        return std::is_same_v<Declared, std::tuple<Context, typename K::value...>>;
    else
        return std::is_same_v<Declared, std::tuple<typename K::value...>>;
}

// The values stay with the call, which may run again (a benchmark repeats one).
template <class Body, class... K>
auto invoke(Body const& body, Context& context, typename K::value&... values)
{
    if constexpr (takes_context<Body, K...>())
        return body(context, values...);
    else
        return body(values...);
}

template <class Body, class... K>
using BodyResult = decltype(invoke<Body, K...>(
    std::declval<Body const&>(), std::declval<Context&>(), std::declval<typename K::value&>()...));

} // namespace command_detail

// A command whose body takes (Context&, the arguments' values...) or (the arguments' values...), in the
// order the arguments are named, and returns its reply as a Result<T> or, when it cannot fail, as a T
// (nothing for null); the reply is written by reply().
template <class Body, class... K>
[[nodiscard]] CommandSpec command(std::string_view name, RunsOn runs_on, Body body, arg::Named<K>... args)
{
    static_assert(command_detail::takes_context<Body, K...>()
            || std::is_invocable_v<Body const&, typename K::value&...>,
        "the body cannot be called with the command's arguments in their order");
    static_assert(command_detail::parameters_match<Body, K...>(),
        "the body's parameters are not exactly the types of the command's arguments");
    using Reply = typename command_detail::ReplyValue<command_detail::BodyResult<Body, K...>>::type;
    auto run = [body = std::move(body)](Context& context, std::vector<ArgValue>& values) -> Result<json> {
        return [&]<std::size_t... I>(std::index_sequence<I...>)->Result<json>
        {
            if constexpr (std::is_void_v<command_detail::BodyResult<Body, K...>>) {
                command_detail::invoke<Body, K...>(body, context, std::get<typename K::value>(values[I])...);
                return json(nullptr);
            } else {
                return reply(command_detail::invoke<Body, K...>(
                    body, context, std::get<typename K::value>(values[I])...));
            }
        }
        (std::index_sequence_for<K...> {});
    };
    return { name, { ArgSpec { args.key, K::type, K::check, K::shape }... }, runs_on, std::move(run),
        &shape_of<Reply> };
}

} // namespace pellora
