/*
 * Ties each command name to the thread it runs on, the keys and kinds of its arguments, and the
 * function that does the work. A call's values are decoded in the order of the named entries and
 * reach the body in that order, after the Context when the body takes one. Short lambdas pick the
 * folders, browsers or state a core function needs out of the Context; longer bodies are functions
 * in commands. Long work and the question of how far it is share an object in c.state:
 * clone_profile and clone_progress use clones, while delete_source_profiles and delete_progress
 * use deletions. The list is built once and then only read.
 */
#include "core/bridge/command_table.h"

#include "core/bridge/commands/discovery.h"
#include "core/bridge/commands/links.h"
#include "core/bridge/commands/managed.h"
#include "core/bridge/commands/profile.h"
#include "core/bridge/commands/rename.h"
#include "core/discovery/delete_source_profiles.h"
#include "core/discovery/source_profiles.h"
#include "core/links/link_handler.h"
#include "core/managed/clone_profile.h"
#include "core/managed/installed_browsers.h"
#include "core/managed/launch_profile.h"
#include "core/managed/launch_settings.h"
#include "core/managed/profile_library.h"
#include "core/ports/check_port_available.h"
#include "core/ports/kill_port.h"
#include "core/ports/listening_ports.h"
#include "core/ports/scan_listening_ports.h"
#include "core/profile/metadata_file.h"
#include "core/profile/scanner.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

using namespace arg;
using enum RunsOn;
using Path = fs::path;
using MaybePort = std::optional<std::uint16_t>;

// A link rule as the window sends it, and a change of how links are cleaned.
using RuleDraft = arg::Kind<ArgType::Object, json, PathCheck::None, &rule_draft_shape>;
using CleaningChange = arg::Kind<ArgType::Object, json, PathCheck::None, &cleaning_change_shape>;

// A body's parameters must be exactly the value types of its kinds, or command() does not compile:
// named<Port> needs std::uint16_t and refuses std::uint32_t. Arguments of the same kind are not
// told apart by that check, so for rename_files the order of from, to and ids has to be kept in
// step with the body by hand. Names and keys are string views, so they must be literals or other
// text that outlives the table.
std::vector<CommandSpec> make_table()
{
    // The entries are copied from an initializer list into the vector, and std::function needs a
    // copyable body, so a lambda added here cannot capture a move-only object. Progress questions
    // such as delete_progress run on Main while the work they ask about runs on Worker; as a Main
    // command that work would run to completion before the question could be answered.
    return {
        // The profile library and the installed browsers (core/managed; bodies of their own in
        // core/bridge/commands/managed.cpp).
        command("list_profiles", Main, [](Context& c) { return list_profiles(c.folders); }),
        command(
            "create_profile", Main,
            [](Context& c, std::string const& browser, std::string const& name,
                std::optional<std::string> const& base_dir) {
                // baseDir may be left out, and the folder kinds have no optional form, so it is an
                // OptionalText: the bridge decodes it without a path check and create_profile gets
                // the text as it was sent, or an empty optional.
                return create_profile(browser, name, base_dir, c.folders, c.volume_roots);
            },
            named<Text>("browser"), named<Text>("name"), named<OptionalText>("baseDir")),
        command(
            "import_profile", Main,
            [](Context& c, std::string const& source, std::string const& browser, std::string const& name) {
                // Values are matched to parameters by position, not by key. All three are
                // std::string here, so swapping two of the named entries below would still compile
                // and hand, for example, the browser over as the source.
                return import_profile(source, browser, name, c.folders);
            },
            named<Text>("sourcePath"), named<Text>("browser"), named<Text>("name")),
        // Deleting a large profile takes seconds: the window stays responsive and shows how far it is.
        command(
            "delete_profile", Worker,
            [](Context& c, std::string const& id) { return delete_profile(id, c.folders, c.volume_roots); },
            named<Text>("id")),
        command(
            "clone_profile", Worker,
            [](Context& c, std::string const& id) { return clone_profile(id, c.folders, c.state.clones); },
            named<Text>("id")),
        command(
            "clone_progress", Main,
            [](Context& c, std::string const& id) { return c.state.clones.status(id); }, named<Text>("id")),
        command("list_installed_browsers", Main,
            [](Context& c) { return list_installed_browsers_impl(c.browsers); }),

        // Starting browsers on profiles (core/managed).
        command(
            "launch_profile", Main,
            [](Context& c, std::string const& id) {
                // Only the id comes from the window; the rest is taken from the Context. The
                // cooldowns are the same object that launch_source_profile passes, so a launch by
                // id and a launch by folder work with one set of cooldowns.
                return launch_profile(c.browsers, c.state.cooldowns, c.folders, id,
                    commands::running_check(c), c.browser_streams);
            },
            named<Text>("profileId")),
        command(
            "launch_source_profile", Main,
            [](Context& c, Path const& folder, std::string const& browser) {
                // The folder is already canonical, because ResolvedFolder has the bridge check and
                // resolve it before the body runs. The last argument names only streams; the other
                // members of that aggregate keep their defaults.
                return launch_with_record(c.browsers, c.state.cooldowns, folder, browser,
                    commands::running_check(c), { .streams = c.browser_streams });
            },
            named<ResolvedFolder>("path"), named<Text>("browser")),
        command(
            "launch_profile_url", Main,
            [](Context& c, Path const& folder, std::string const& browser,
                std::optional<std::string> const& url, std::optional<bool> in_private) {
                // A missing private flag counts as false: an empty optional gives false, and a
                // sent true stays true. The url is passed on as an optional, so the function
                // called can still tell a missing address from a given one.
                return commands::launch_profile_url(c, folder, browser, url, in_private.value_or(false));
            },
            named<ResolvedFolder>("path"), named<Text>("browser"), named<OptionalText>("url"),
            named<OptionalBoolean>("private")),
        command("open_url", Worker, commands::open_url, named<Text>("profile"), named<Text>("url")),
        command("check_running_profiles", Worker, commands::check_running_profiles, named<TextList>("paths")),
        command(
            "save_launch_settings", Main,
            [](Path const& folder, std::optional<std::string> const& url,
                std::optional<std::string> const& proxy, std::vector<std::string> const& bypass_rules) {
                // This body needs nothing from the Context, so it leaves that parameter out and
                // command() calls it with the values alone. The braces fill the settings by
                // position: url and proxy have the same type, so exchanging them would compile and
                // store each in the other's place.
                return save_launch_settings(folder, { url, proxy, bypass_rules });
            },
            named<ResolvedFolder>("profilePath"), named<OptionalText>("launchUrl"),
            named<OptionalText>("proxy"), named<TextList>("proxyBypassRules")),

        // Profile sources and the profiles found in them (core/discovery; bodies of their own in
        // core/bridge/commands/discovery.cpp).
        command("list_sources", Main, commands::list_sources),
        command("add_source", Main, commands::add_source, named<FolderAsGiven>("path")),
        command("take_sources_notice", Main, commands::take_sources_notice),
        command("remove_source", Main, commands::remove_source, named<Text>("path")),
        command("list_all_source_profiles", Worker, commands::list_all_source_profiles),
        command(
            "scan_custom_path", Main,
            [](Context& c, Path const& path) {
                // FolderAsGiven checks the folder but does not replace it with its canonical path.
                // If /a is a link to /b, the scan gets /a here, where ResolvedFolder would have
                // given it /b.
                return scan_custom_path_impl(path, c.folders, c.volume_roots, c.browsers);
            },
            named<FolderAsGiven>("path")),
        command("delete_source_profiles", Worker, commands::delete_source_profiles, named<TextList>("paths"),
            named<OptionalText>("requestId")),
        command(
            "delete_progress", Main,
            [](Context& c, std::string const& id) { return c.state.deletions.status(id); },
            named<Text>("requestId")),
        command(
            "deletion_refusals", Worker,
            [](Context& c, std::vector<std::string> const& paths) {
                // These are the same paths, folders and volume roots that delete_source_profiles
                // hands to its own implementation, so a change to what one of them is given most
                // likely belongs in the other too.
                return deletion_refusals_impl(paths, c.folders, c.volume_roots);
            },
            named<TextList>("paths")),

        // Profile folders: scans, records, looks and sizes (core/profile; bodies of their own in
        // core/bridge/commands/profile.cpp).
        command("scan_profiles_shared", Main, scan_profiles, named<ResolvedFolder>("path")),
        command("scan_profiles_with_metadata_shared", Main, scan_profiles_with_metadata,
            named<ResolvedFolder>("path")),
        command("get_profile_metadata_shared", Main, read_profile_metadata_in,
            named<ResolvedFolder>("profilePath")),
        command("save_profile_metadata_shared", Main, write_profile_metadata_in,
            named<ResolvedFolder>("profilePath"), named<Metadata>("metadata")),
        command("list_profile_settings", Worker, commands::list_profile_settings, named<TextList>("paths")),
        command("get_source_profile_settings", Main, commands::get_source_profile_settings,
            named<ResolvedFolder>("profilePath")),
        command("save_source_profile_settings", Main, commands::save_source_profile_settings,
            named<ResolvedFolder>("profilePath"), named<Metadata>("metadata")),
        command("save_profile_look", Main, commands::save_profile_look, named<ResolvedFolder>("profilePath"),
            named<Look>("look")),
        command("measure_profile_size", Worker, commands::measure_profile_size, named<ResolvedFolder>("path"),
            named<Text>("requestId")),
        command("cancel_profile_size", Main, commands::cancel_profile_size, named<Text>("requestId")),

        // The port manager (core/ports). A kill waits a few seconds for the processes to end: on a worker,
        // so the window is not held.
        command("scan_ports", Worker, [](Context& c) { return scan_listening_ports(c.port_tools); }),
        command("listening_ports", Worker, [](Context& c) { return list_listening_ports(c.port_tools); }),
        command(
            "kill_port", Worker,
            [](Context& c, std::uint32_t pid, MaybePort port) { return kill_port(pid, port, c.port_tools); },
            named<U32>("pid"), named<OptionalPort>("port")),
        command(
            "force_kill_port", Worker,
            [](Context& c, std::uint32_t pid, MaybePort port) {
                // The port is a std::optional<std::uint16_t>, so it holds 0 to 65535 or nothing:
                // 8080 arrives as an optional holding 8080, a call without a port as an empty one.
                // A parameter of std::optional<std::uint32_t> would be refused at compile time,
                // although the value would convert.
                return force_kill_port(pid, port, c.port_tools);
            },
            named<U32>("pid"), named<OptionalPort>("port")),
        command("check_port_available", Main, check_port_available, named<Port>("port")),

        // Pellora as the desktop's handler of web links (core/links; bodies of their own in
        // core/bridge/commands/links.cpp).
        command("get_link_handler", Main, commands::get_link_handler),
        command("enable_link_handler", Main, commands::enable_link_handler),
        command("disable_link_handler", Main,
            [](Context& c) { return disable_link_handler(c.link_desktop, c.folders.data); }),

        // Renaming entries of a folder on disk from the batch rename tool (core/rename; bodies of their
        // own in core/bridge/commands/rename.cpp).
        command("rename_list_folder", Worker, commands::rename_list_folder, named<ResolvedFolder>("folder")),
        command("rename_list_files", Worker, commands::rename_list_files, named<TextList>("paths")),
        command("rename_files", Worker, commands::rename_files, named<ResolvedFolder>("folder"),
            named<TextList>("from"), named<TextList>("to"), named<TextList>("ids")),
        command("rename_progress", Main, commands::rename_progress),
        command("undo_rename", Worker, commands::undo_rename),
        command("last_rename", Main, commands::last_rename),

        // The rules that open links in a profile without asking, and which profile a link gets.
        command("list_link_rules", Main, commands::list_link_rules),
        command("add_link_rule", Main, commands::add_link_rule, named<RuleDraft>("rule")),
        command("update_link_rule", Main, commands::update_link_rule, named<Text>("id"),
            named<RuleDraft>("rule")),
        command("remove_link_rule", Main, commands::remove_link_rule, named<Text>("id")),
        command("move_link_rule", Main, commands::move_link_rule, named<Text>("id"), named<U32>("index")),
        command("set_link_cleaning", Main, commands::set_link_cleaning, named<CleaningChange>("cleaning")),
        command("check_link", Main, commands::check_link, named<Text>("url")),
    };
}

} // namespace

// The span points into a table that lives until the program ends, so callers may keep it, and
// pointers to its entries, without copying. The entries are const and shared by all callers; what
// changes between calls lives in the Context passed to a body.
std::span<CommandSpec const> command_table()
{
    // A static inside the function is built on the first call, and the language makes other
    // threads wait if they arrive meanwhile. Being const, the vector never grows or moves its
    // entries, which keeps spans handed out earlier valid.
    static std::vector<CommandSpec> const table = make_table();
    // The vector converts to a span of pointer and size, with no entry copied. That is only valid
    // because the table is static; a span over an ordinary local would dangle on return.
    return table;
}

} // namespace pellora
