/*
 * Holds the table of services the shell answers, one row per service with its name, its arguments
 * and the shape of its reply, and finds a row by name. The lookup walks that same table, so a new
 * row is found without further change.
 */
#include "shell/common/shell_commands.h"

#include <optional>

namespace pellora {

std::span<ShellCommand const> shell_commands()
{
    using enum ShellService;
    auto const optional_text = &shape_of<std::optional<std::string>>;
    auto const text = &shape_of<std::string>;
    // Built on the first call and kept for the program's life, so spans and pointers into it stay
    // valid. Two result types carry the namespace because the using enum above makes their bare
    // names enumerators.
    static std::vector<ShellCommand> const commands = {
        { "shell.app_info", AppInfo, {}, &shape_of<pellora::AppInfo> },
        { "shell.stats_config", StatsConfig, {}, &shape_of<pellora::StatsConfig> },
        { "shell.take_links", TakeLinks, {}, &shape_of<std::vector<PendingLink>> },
        { "shell.pick_folder", PickFolder,
            { { "title", ArgType::OptionalText, PathCheck::None, optional_text } },
            &shape_of<std::optional<std::string>> },
        { "shell.pick_files", PickFiles,
            { { "title", ArgType::OptionalText, PathCheck::None, optional_text } },
            &shape_of<std::vector<std::string>> },
        { "shell.clipboard_text", ClipboardText,
            { { "secrets", ArgType::OptionalBoolean, PathCheck::None, &shape_of<std::optional<bool>> } },
            &shape_of<ClipboardReading> },
        { "shell.notify", Notify,
            { { "title", ArgType::Text, PathCheck::None, text },
                { "body", ArgType::Text, PathCheck::None, text } },
            &shape_of<std::nullptr_t> },
        { "shell.open_url", OpenUrl, { { "url", ArgType::Text, PathCheck::None, text } },
            &shape_of<std::nullptr_t> },
        { "shell.show_in_folder", ShowInFolder, { { "path", ArgType::Text, PathCheck::None, text } },
            &shape_of<std::nullptr_t> },
    };
    return commands;
}

ShellCommand const* find_shell_command(std::string_view name)
{
    // Whole names are compared, case included: "shell.notify" is found, "notify" gives null.
    for (auto const& command : shell_commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

} // namespace pellora
