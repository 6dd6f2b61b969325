#include "core/bridge/command_table.h"

#include "core/bridge/commands/clone_commands.h"
#include "core/bridge/commands/discovery.h"
#include "core/bridge/commands/launch.h"
#include "core/bridge/commands/link_handler_commands.h"
#include "core/bridge/commands/managed.h"
#include "core/bridge/commands/open_url_commands.h"
#include "core/bridge/commands/ports.h"
#include "core/bridge/commands/profile.h"
#include "core/bridge/commands/profile_settings.h"
#include "core/bridge/commands/profile_size.h"
#include "core/bridge/commands/rename_commands.h"

namespace pellora {

Result<json> not_built(std::string_view command)
{
    return fail("The command " + std::string(command) + " is not available in this build yet");
}

std::span<CommandSpec const> command_table()
{
    using enum ArgType;
    using enum RunsOn;
    static std::vector<CommandSpec> const table = {
        { "list_profiles", {}, Main, list_profiles_command },
        { "create_profile", { { "browser", Text }, { "name", Text }, { "baseDir", OptionalText } }, Main,
            create_profile_command },
        { "import_profile", { { "sourcePath", Text }, { "browser", Text }, { "name", Text } }, Main,
            import_profile_command },
        // Deleting a large profile takes seconds: the window stays responsive and shows how far it is.
        { "delete_profile", { { "id", Text } }, Worker, delete_profile_command },
        { "launch_profile", { { "profileId", Text } }, Main, launch_profile_command },
        { "launch_source_profile", { { "path", Text, PathCheck::Resolved }, { "browser", Text } }, Main,
            launch_source_profile_command },
        { "check_running_profiles", { { "paths", TextList } }, Worker, check_running_profiles_command },
        { "list_installed_browsers", {}, Main, list_installed_browsers_command },
        { "list_sources", {}, Main, list_sources_command },
        { "add_source", { { "path", Text, PathCheck::AsGiven } }, Main, add_source_command },
        { "take_sources_notice", {}, Main, take_sources_notice_command },
        { "remove_source", { { "path", Text } }, Main, remove_source_command },
        { "list_all_source_profiles", {}, Worker, list_all_source_profiles_command },
        { "delete_source_profiles", { { "paths", TextList }, { "requestId", OptionalText } }, Worker,
            delete_source_profiles_command },
        { "delete_progress", { { "requestId", Text } }, Main, delete_progress_command },
        { "deletion_refusals", { { "paths", TextList } }, Worker, deletion_refusals_command },
        { "scan_custom_path", { { "path", Text, PathCheck::AsGiven } }, Main, scan_custom_path_command },
        { "scan_profiles_shared", { { "path", Text, PathCheck::Resolved } }, Main,
            scan_profiles_shared_command },
        { "scan_profiles_with_metadata_shared", { { "path", Text, PathCheck::Resolved } }, Main,
            scan_profiles_with_metadata_shared_command },
        { "get_profile_metadata_shared", { { "profilePath", Text, PathCheck::Resolved } }, Main,
            get_profile_metadata_shared_command },
        { "save_profile_metadata_shared",
            { { "profilePath", Text, PathCheck::Resolved }, { "metadata", Metadata } }, Main,
            save_profile_metadata_shared_command },
        { "list_profile_settings", { { "paths", TextList } }, Worker, list_profile_settings_command },
        { "get_source_profile_settings", { { "profilePath", Text, PathCheck::Resolved } }, Main,
            get_source_profile_settings_command },
        { "save_source_profile_settings",
            { { "profilePath", Text, PathCheck::Resolved }, { "metadata", Metadata } }, Main,
            save_source_profile_settings_command },
        { "save_profile_look", { { "profilePath", Text, PathCheck::Resolved }, { "look", Object } }, Main,
            save_profile_look_command },
        { "scan_ports", {}, Worker, scan_ports_command },
        { "kill_port", { { "pid", U32 }, { "port", OptionalPort } }, Main, kill_port_command },
        { "force_kill_port", { { "pid", U32 }, { "port", OptionalPort } }, Main, force_kill_port_command },
        { "check_port_available", { { "port", Port } }, Main, check_port_available_command },
        { "save_launch_settings",
            { { "profilePath", Text, PathCheck::Resolved }, { "launchUrl", OptionalText },
                { "proxy", OptionalText }, { "proxyBypassRules", TextList } },
            Main, save_launch_settings_command },
        { "measure_profile_size", { { "path", Text, PathCheck::Resolved }, { "requestId", Text } }, Worker,
            measure_profile_size_command },
        { "cancel_profile_size", { { "requestId", Text } }, Main, cancel_profile_size_command },
        { "launch_profile_url",
            { { "path", Text, PathCheck::Resolved }, { "browser", Text }, { "url", Text } }, Main,
            launch_profile_url_command },
        { "open_url", { { "profile", Text }, { "url", Text } }, Worker, open_url_command },
        { "clone_profile", { { "id", Text } }, Worker, clone_profile_command },
        { "clone_progress", { { "id", Text } }, Main, clone_progress_command },
        { "get_link_handler", {}, Main, get_link_handler_command },
        { "enable_link_handler", {}, Main, enable_link_handler_command },
        { "disable_link_handler", {}, Main, disable_link_handler_command },
        { "rename_list_folder", { { "folder", Text, PathCheck::Resolved } }, Worker,
            rename_list_folder_command },
        { "rename_list_files", { { "paths", TextList } }, Worker, rename_list_files_command },
        { "rename_files",
            { { "folder", Text, PathCheck::Resolved }, { "from", TextList }, { "to", TextList },
                { "ids", TextList } },
            Worker, rename_files_command },
        { "rename_progress", {}, Main, rename_progress_command },
        { "undo_rename", {}, Worker, undo_rename_command },
        { "last_rename", {}, Main, last_rename_command },
    };
    return table;
}

} // namespace pellora
