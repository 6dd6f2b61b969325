// core/bridge/reply.h: a body's result as the command's JSON reply.
#pragma once

#include <type_traits>
#include <utility>

#include "core/bridge/args.h"
#include "core/record.h"
#include "core/result.h"

namespace pellora {

// The value as JSON (null for a Result<void>), or the body's error text unchanged.
template <class T> [[nodiscard]] Result<json> reply(Result<T> const& result)
{
    if (!result)
        return fail(result.error());
    if constexpr (std::is_void_v<T>)
        return json(nullptr);
    else
        return as_json(*result);
}

// The value of a body that cannot fail, as JSON.
template <class T> [[nodiscard]] Result<json> reply(T const& value) { return as_json(value); }

} // namespace pellora
