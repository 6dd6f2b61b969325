#include "core/links/link_handler.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "core/files/whole_file.h"
#include "core/json_reader.h"
#include "platform/link_handler.h"

namespace pellora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr char kRecordName[] = "link-handler.json";
constexpr std::array<char const*, 2> kSchemes = { "http", "https" };

// The handlers recorded when Pellora took the links over, by scheme; empty when none.
json read_record(fs::path const& data_dir)
{
    auto text = read_text_file(data_dir / kRecordName, Links::Refuse);
    if (!text)
        return json::object();
    auto parsed = parse_json(*text);
    if (!parsed || !parsed->is_object())
        return json::object();
    return *parsed;
}

std::string recorded(json const& record, char const* scheme)
{
    auto found = record.find(scheme);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Result<std::string> current_handler(platform::LinkDesktop const& desktop, char const* scheme)
{
    auto handler = platform::default_link_handler(desktop, scheme);
    if (!handler)
        return fail("Failed to ask the desktop which application opens links: " + handler.error());
    return handler;
}

// Gives the scheme back: Pellora's own choice is taken away, and the recorded handler is set again
// where the desktop's wider default is not already it.
Result<void> give_back(platform::LinkDesktop const& desktop, char const* scheme, std::string const& previous)
{
    auto current = current_handler(desktop, scheme);
    if (!current)
        return fail(current.error());
    if (*current != platform::own_link_handler_id())
        return {};
    if (auto dropped = platform::set_default_link_handler(desktop, scheme, ""); !dropped)
        return dropped;
    if (previous.empty() || previous == platform::own_link_handler_id())
        return {};
    auto now = current_handler(desktop, scheme);
    if (now && *now == previous)
        return {};
    return platform::set_default_link_handler(desktop, scheme, previous);
}

} // namespace

Result<bool> link_handler_enabled(platform::LinkDesktop const& desktop)
{
    for (auto const* scheme : kSchemes) {
        auto current = current_handler(desktop, scheme);
        if (!current)
            return fail(current.error());
        if (*current != platform::own_link_handler_id())
            return false;
    }
    return true;
}

Result<void> enable_link_handler(
    platform::LinkDesktop const& desktop, fs::path const& data_dir, fs::path const& executable)
{
    auto const old_record = read_record(data_dir);
    json record = json::object();
    for (auto const* scheme : kSchemes) {
        auto current = current_handler(desktop, scheme);
        if (!current)
            return fail(current.error());
        record[scheme]
            = *current == platform::own_link_handler_id() ? recorded(old_record, scheme) : *current;
    }
    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (auto written = write_file_atomically(data_dir / kRecordName, record.dump(2)); !written)
        return fail("Failed to record the current link handlers: " + written.error());

    if (auto installed = platform::install_link_entry(desktop, executable); !installed)
        return fail("Failed to install the link handler: " + installed.error());
    for (auto const* scheme : kSchemes) {
        if (auto set = platform::set_default_link_handler(desktop, scheme, platform::own_link_handler_id());
            !set) {
            (void)disable_link_handler(desktop, data_dir);
            return fail("Failed to make Pellora open links: " + set.error());
        }
    }
    return {};
}

Result<void> disable_link_handler(platform::LinkDesktop const& desktop, fs::path const& data_dir)
{
    auto const record = read_record(data_dir);
    for (auto const* scheme : kSchemes) {
        if (auto given = give_back(desktop, scheme, recorded(record, scheme)); !given)
            return fail("Failed to give links back: " + given.error());
    }
    if (auto removed = platform::remove_link_entry(desktop); !removed)
        return fail("Failed to remove the link handler: " + removed.error());
    std::error_code ec;
    fs::remove(data_dir / kRecordName, ec);
    return {};
}

} // namespace pellora
