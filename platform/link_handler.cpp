/*
 * Gives LinkHandlerError values a category and messages, so they travel in the same
 * std::error_code as system errors.
 */
#include "platform/link_handler.h"

namespace pellora::platform {

namespace {

struct LinkHandlerCategory : std::error_category {
    char const* name() const noexcept override { return "link handler"; }
    std::string message(int value) const override
    {
        switch (static_cast<LinkHandlerError>(value)) {
        case LinkHandlerError::UnknownDesktop:
            return "The desktop's folders are not known";
        case LinkHandlerError::ToolFailed:
            return "The desktop's tool failed";
        case LinkHandlerError::UnfitProgramPath:
            return "The program's path cannot be written into a desktop entry";
        }
        // An error_code can carry any int, so a value outside the enum still gets a text.
        return "Unknown link handler error";
    }
};

} // namespace

std::error_category const& link_handler_category()
{
    // Categories compare by address, so all codes must share this one object for equal errors to
    // compare equal.
    static LinkHandlerCategory const category;
    return category;
}

std::error_code make_error_code(LinkHandlerError error)
{
    return { static_cast<int>(error), link_handler_category() };
}

} // namespace pellora::platform
