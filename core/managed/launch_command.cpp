#include "core/managed/launch_command.h"

#include "core/discovery/native_browser.h"
#include "core/files/path_checks.h"
#include "core/files/path_within.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

std::string shown(std::string_view browser_name, platform::BrowserBuild build)
{
    return std::string(browser_name) + " (" + std::string(platform::build_label(build)) + ")";
}

bool inside(fs::path const& folder, std::optional<fs::path> const& base)
{
    return base
        && (is_within(folder.lexically_normal(), base->lexically_normal()) || within_folder(folder, *base));
}

// The folder relative to the home (as given or resolved); none when it lies outside.
std::optional<fs::path> below_home(fs::path const& folder, fs::path const& home)
{
    auto const normal = folder.lexically_normal();
    std::error_code ec;
    auto const resolved = fs::weakly_canonical(home, ec);
    for (auto const& base : { home.lexically_normal(), ec ? home.lexically_normal() : resolved }) {
        if (is_within(normal, base))
            return normal.lexically_relative(base);
    }
    return std::nullopt;
}

bool flatpak_accepts(std::string_view path)
{
    if (!is_valid_utf8(path))
        return false;
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

// Flatpak reads "<path>[:<mode>]" and takes '\' as escaping the next character.
std::string filesystem_option(fs::path const& folder)
{
    std::string option = "--filesystem=";
    for (char c : folder.string()) {
        if (c == '\\' || c == ':')
            option += '\\';
        option += c;
    }
    return option;
}

} // namespace

fs::path opened_folder(std::string_view key, std::string const& path)
{
    if (is_firefox_family_key(key))
        return path;
    fs::path const folder(path);
    auto const parent = folder.parent_path();
    if (folder.has_filename() && !parent.empty() && path_exists(parent / "Local State")
        && !path_exists(folder / "Local State"))
        return parent;
    return folder;
}

FolderAccess folder_access(
    BrowserInstall const& install, fs::path const& folder, std::string_view browser_name)
{
    switch (install.build) {
    case platform::BrowserBuild::Native:
        return {};
    case platform::BrowserBuild::Flatpak:
        if (inside(folder, install.own_folder))
            return {};
        if (!flatpak_accepts(folder.native()))
            return { shown(browser_name, install.build) + " cannot be given access to " + path_text(folder)
                    + ": its path holds characters Flatpak does not accept",
                std::nullopt };
        return { std::nullopt, folder };
    case platform::BrowserBuild::Snap:
        if (inside(folder, install.own_folder))
            return {};
        if (install.home) {
            if (auto relative = below_home(folder, *install.home)) {
                bool hidden = false;
                for (auto const& part : *relative)
                    hidden = hidden || part.native().starts_with('.');
                if (!hidden)
                    return {};
            }
        }
        return { shown(browser_name, install.build) + " cannot open " + path_text(folder)
                + ": a Snap browser reaches only the folders of your home that are not hidden, and its own "
                  "~/snap/"
                + install.app,
            std::nullopt };
    }
    return {};
}

Result<BrowserInstall> install_for_folder(
    std::vector<BrowserInstall> const& installs, fs::path const& folder, std::string_view browser_name)
{
    for (auto const& install : installs) {
        if (install.build != platform::BrowserBuild::Native && inside(folder, install.own_folder))
            return install;
    }
    std::optional<std::string> first_refusal;
    for (auto const& install : installs) {
        auto access = folder_access(install, folder, browser_name);
        if (!access.refusal)
            return install;
        if (!first_refusal)
            first_refusal = std::move(access.refusal);
    }
    return fail(first_refusal.value_or(std::string(browser_name) + " is not installed"));
}

LaunchCommand launch_command(
    BrowserInstall const& install, FolderAccess const& access, std::vector<std::string> arguments)
{
    if (install.build != platform::BrowserBuild::Flatpak)
        return { install.program, std::move(arguments) };
    std::vector<std::string> run { "run" };
    if (access.grant)
        run.push_back(filesystem_option(*access.grant));
    run.push_back(install.app);
    run.insert(
        run.end(), std::make_move_iterator(arguments.begin()), std::make_move_iterator(arguments.end()));
    return { install.program, std::move(run) };
}

} // namespace pellora
