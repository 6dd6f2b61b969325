// core/bridge/args.h: a command's arguments, decoded from the JSON object the user interface sends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/profile/profile_metadata.h"
#include "core/result.h"
#include "core/shape.h"

namespace pellora {

using json = nlohmann::ordered_json;

enum class ArgType {
    Text, // a JSON string
    OptionalText, // a JSON string, null or absent
    TextList, // an array of strings
    U32, // an integer from 0 to 4294967295
    Port, // an integer from 1 to 65535
    OptionalPort, // an integer from 1 to 65535, null or absent
    Object, // a JSON object, read further by the command's body
    Metadata, // a profile metadata object, read by the record's rules
    OptionalFlag, // true or false; null or absent is false
};

// What the bridge does with a path argument before the command body sees it.
enum class PathCheck {
    None,
    Resolved, // validate_path must pass; the body gets the canonical path
    AsGiven, // validate_path must pass; the body gets the path as sent
};

struct ArgSpec {
    std::string_view key;
    ArgType type;
    PathCheck check = PathCheck::None;
    // What the value looks like, for the callers' description of the command (command_table's rows give
    // it; a spec made by hand may leave it out).
    Shape (*shape)() = nullptr;
};

// One decoded argument. A path argument holds its text until the bridge has checked it, then the path.
using ArgValue
    = std::variant<std::string, std::optional<std::string>, std::vector<std::string>, std::uint32_t,
        std::uint16_t, std::optional<std::uint16_t>, json, ProfileMetadata, std::filesystem::path, bool>;

class Args {
public:
    // Decodes every argument of the specs, in their order. Fails with a text naming the command and the
    // first key that is missing, holds a value of the wrong type or holds a text with a NUL character
    // anywhere inside it (no path, name or other text ever holds one, and the system would cut a path
    // there).
    [[nodiscard]] static Result<Args> decode(
        std::string_view command, std::vector<ArgSpec> const& specs, json const& arguments);

    // The values in the order of the specs.
    [[nodiscard]] std::vector<ArgValue>& values() { return m_values; }
    [[nodiscard]] std::vector<ArgValue> const& values() const { return m_values; }

private:
    std::vector<ArgValue> m_values;
};

} // namespace pellora
