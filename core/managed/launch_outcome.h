// core/managed/launch_outcome.h: what a start that reached the browser has to tell besides that the
// browser runs.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/shape.h"

namespace pellora {

// The browser was started; `warning` says what went wrong after that (its record could not be
// written), which the caller shows without calling the start failed.
struct LaunchOutcome {
    std::optional<std::string> warning;

    bool operator==(LaunchOutcome const&) const = default;
};

// null for a start without a warning (what callers of the launch commands have always read as
// success), else {"warning": "<text>"}.
void to_json(nlohmann::ordered_json& out, LaunchOutcome const& outcome);

template <> struct ShapeOf<LaunchOutcome> {
    static Shape get()
    {
        Shape warning { .kind = Shape::Kind::Record, .name = "LaunchWarning" };
        warning.members.push_back({ "warning", simple_shape(Shape::Kind::Text) });
        return wrapping_shape(Shape::Kind::OrNull, { std::move(warning) });
    }
};

} // namespace pellora
