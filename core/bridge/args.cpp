#include "core/bridge/args.h"

#include "core/json_reader.h"

namespace pellora {

namespace {

std::string_view expected_text(ArgType type)
{
    switch (type) {
    case ArgType::Text:
        return "a text";
    case ArgType::OptionalText:
        return "a text or null";
    case ArgType::TextList:
        return "a list of texts";
    case ArgType::U32:
        return "an unsigned 32-bit integer";
    case ArgType::Port:
        return "a port number from 1 to 65535";
    case ArgType::OptionalPort:
        return "a port number from 1 to 65535 or null";
    case ArgType::Object:
        return "an object";
    case ArgType::Metadata:
        return "a profile metadata object";
    case ArgType::OptionalFlag:
        return "true, false or null";
    }
    return "a value";
}

std::optional<ArgValue> decode_value(ArgType type, json const* value)
{
    bool const present = value && !value->is_null();
    switch (type) {
    case ArgType::Text:
        if (present && value->is_string())
            return ArgValue { value->get<std::string>() };
        return std::nullopt;
    case ArgType::OptionalText:
        if (!present)
            return ArgValue { std::optional<std::string> {} };
        if (value->is_string())
            return ArgValue { std::optional<std::string> { value->get<std::string>() } };
        return std::nullopt;
    case ArgType::TextList: {
        if (!present || !value->is_array())
            return std::nullopt;
        std::vector<std::string> list;
        for (auto const& element : *value) {
            if (!element.is_string())
                return std::nullopt;
            list.push_back(element.get<std::string>());
        }
        return ArgValue { std::move(list) };
    }
    case ArgType::U32:
        if (auto v = present ? json_integer<std::uint32_t>(*value) : std::nullopt)
            return ArgValue { *v };
        return std::nullopt;
    case ArgType::Port:
        // Port 0 asks the system for any free port: it names no port of its own.
        if (auto v = present ? json_integer<std::uint16_t>(*value) : std::nullopt; v && *v != 0)
            return ArgValue { *v };
        return std::nullopt;
    case ArgType::OptionalPort:
        if (!present)
            return ArgValue { std::optional<std::uint16_t> {} };
        if (auto v = json_integer<std::uint16_t>(*value); v && *v != 0)
            return ArgValue { std::optional<std::uint16_t> { *v } };
        return std::nullopt;
    case ArgType::Object:
        if (present && value->is_object())
            return ArgValue { *value };
        return std::nullopt;
    case ArgType::Metadata:
        // Read by decode itself, which reports the record reader's own text.
        return std::nullopt;
    case ArgType::OptionalFlag:
        if (!present)
            return ArgValue { std::in_place_type<bool>, false };
        if (value->is_boolean())
            return ArgValue { std::in_place_type<bool>, value->get<bool>() };
        return std::nullopt;
    }
    return std::nullopt;
}

constexpr char const kNoNul[] = " must not contain a NUL character";

// Whether a text anywhere in the value (member names included) holds a NUL character. Walks with a list
// of its own instead of recursing, so no nesting depth can exhaust the stack.
bool holds_nul(json const& value)
{
    // For {"a": ["x", "y\0"]} the object is popped, its key passes and the array is pushed; the
    // array then pushes both texts, and the last one, popped first, ends the walk with true.
    std::vector<json const*> pending { &value };
    while (!pending.empty()) {
        json const* current = pending.back();
        pending.pop_back();
        if (current->is_string()) {
            if (current->get_ref<std::string const&>().find('\0') != std::string::npos)
                return true;
        } else if (current->is_object()) {
            for (auto it = current->begin(); it != current->end(); ++it) {
                if (it.key().find('\0') != std::string::npos)
                    return true;
                pending.push_back(&it.value());
            }
        } else if (current->is_array()) {
            for (auto const& element : *current)
                pending.push_back(&element);
        }
    }
    return false;
}

} // namespace

Result<Args> Args::decode(std::string_view command, std::vector<ArgSpec> const& specs, json const& arguments)
{
    auto const prefix = "Invalid arguments for command " + std::string(command) + ": ";
    if (!arguments.is_null() && !arguments.is_object())
        return fail(prefix + "the arguments must be a JSON object");
    Args args;
    for (auto const& spec : specs) {
        json const* value = nullptr;
        if (arguments.is_object()) {
            if (auto it = arguments.find(spec.key); it != arguments.end())
                value = &*it;
        }
        bool const optional = spec.type == ArgType::OptionalText || spec.type == ArgType::OptionalPort
            || spec.type == ArgType::OptionalFlag;
        if (!value && !optional)
            return fail(prefix + "missing required key " + std::string(spec.key));
        if (spec.type == ArgType::Metadata) {
            auto metadata = read_profile_metadata(*value);
            if (!metadata) {
                return fail(prefix + "key " + std::string(spec.key) + " must be "
                    + std::string(expected_text(spec.type)) + ": " + metadata.error());
            }
            if (holds_nul(*value))
                return fail(prefix + "key " + std::string(spec.key) + kNoNul);
            args.m_values.emplace_back(std::move(*metadata));
            continue;
        }
        auto decoded = decode_value(spec.type, value);
        if (!decoded) {
            return fail(prefix + "key " + std::string(spec.key) + " must be "
                + std::string(expected_text(spec.type)));
        }
        if (value && holds_nul(*value))
            return fail(prefix + "key " + std::string(spec.key) + kNoNul);
        args.m_values.push_back(std::move(*decoded));
    }
    return args;
}

} // namespace pellora
