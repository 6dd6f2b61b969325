#include "core/links/link_handler.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/files/file_lock.h"
#include "core/files/user_file.h"
#include "core/files/whole_file.h"
#include "core/json_reader.h"
#include "core/links/mimeapps_list.h"
#include "core/log.h"
#include "core/text.h"
#include "platform/desktop_entry.h"

namespace pellora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

auto logger() { return log::get("pellora_lib::links"); }

constexpr char kRecordName[] = "link-handler.json";
constexpr std::array<char const*, 2> kSchemes = { "http", "https" };

std::string type_of(char const* scheme) { return std::string("x-scheme-handler/") + scheme; }

// The ids the desktop gives applications: a file name of letters, digits and ".-_" ending in ".desktop".
// Anything else (a line break above all) must never reach the desktop's lists.
bool is_desktop_id(std::string const& id)
{
    return id.ends_with(".desktop") && id.size() > 8 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_';
    });
}

// One list of defaults as Pellora found it and as it left it.
struct ListRecord {
    fs::path file;
    std::optional<std::string> original; // none: there was no such file
    std::string written;
};

// What was there before Pellora took the links: by scheme the handler the desktop resolved, and the lists
// Pellora changed. An older Pellora recorded only the handlers, as {"http": id, "https": id}.
struct Record {
    json handlers = json::object();
    std::vector<ListRecord> lists;
};

Record read_record(fs::path const& data_dir)
{
    Record record;
    auto text = read_text_file(data_dir / kRecordName, Links::Refuse);
    if (!text)
        return record;
    auto parsed = parse_json(*text);
    if (!parsed || !parsed->is_object())
        return record;
    for (auto const* scheme : kSchemes) {
        auto found = parsed->find(scheme);
        if (found != parsed->end() && found->is_string())
            record.handlers[scheme] = *found;
    }
    if (auto lists = parsed->find("lists"); lists != parsed->end() && lists->is_array()) {
        for (auto const& entry : *lists) {
            if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()
                || !entry.contains("written") || !entry["written"].is_string())
                continue;
            ListRecord list { entry["file"].get<std::string>(), std::nullopt,
                entry["written"].get<std::string>() };
            if (entry.contains("original") && entry["original"].is_string())
                list.original = entry["original"].get<std::string>();
            record.lists.push_back(std::move(list));
        }
    }
    return record;
}

Result<void> write_record(fs::path const& data_dir, Record const& record)
{
    json document = json::object();
    for (auto const* scheme : kSchemes)
        document[scheme] = record.handlers.value(scheme, "");
    json lists = json::array();
    for (auto const& list : record.lists) {
        lists.push_back({ { "file", path_text(list.file) },
            { "original", list.original ? json(*list.original) : json(nullptr) },
            { "written", list.written } });
    }
    document["lists"] = std::move(lists);
    std::string text;
    try {
        text = document.dump(2, ' ', false, json::error_handler_t::strict);
    } catch (json::exception const&) {
        return fail("the lists of defaults are not UTF-8 text");
    }
    return write_file_atomically(data_dir / kRecordName, text, FileAccess::OwnerOnly);
}

std::string recorded(Record const& record, char const* scheme)
{
    auto const value = record.handlers.value(scheme, "");
    return value == platform::own_link_handler_id() ? std::string() : value;
}

Result<std::string> current_handler(platform::LinkDesktop const& desktop, char const* scheme)
{
    auto handler = platform::default_link_handler(desktop, scheme);
    if (!handler)
        return fail("Failed to ask the desktop which application opens links: "
            + link_handler_error_text(handler.error()));
    return *handler;
}

// The list's text with Pellora the default for both schemes, first among the associations too, as the
// desktop's own "set as default" does (some readers look only at one of the two groups).
std::string with_own_defaults(std::string text)
{
    auto const own = platform::own_link_handler_id();
    for (auto const* scheme : kSchemes) {
        auto const type = type_of(scheme);
        text = with_mimeapps_value(text, kDefaultApplications, type, own);
        auto ids = mimeapps_ids(mimeapps_value(text, kAddedAssociations, type).value_or(""));
        std::erase(ids, own);
        ids.insert(ids.begin(), own);
        text = with_mimeapps_value(text, kAddedAssociations, type, mimeapps_value_of(ids));
    }
    return text;
}

// The list's text without Pellora in it: a default that is Pellora's gets the value `original` held (or
// goes), Pellora leaves the associations, and a group that only Pellora's lines made goes too.
std::string without_own_defaults(std::string text, std::optional<std::string> const& original)
{
    auto const own = platform::own_link_handler_id();
    auto const before = original.value_or("");
    for (auto const* scheme : kSchemes) {
        auto const type = type_of(scheme);
        if (mimeapps_value(text, kDefaultApplications, type) == own
            || mimeapps_value(text, kDefaultApplications, type) == own + ";")
            text = with_mimeapps_value(text, kDefaultApplications, type,
                mimeapps_value(before, kDefaultApplications, type),
                !has_mimeapps_group(before, kDefaultApplications));
        if (auto added = mimeapps_value(text, kAddedAssociations, type)) {
            auto ids = mimeapps_ids(*added);
            if (std::find(ids.begin(), ids.end(), own) != ids.end()) {
                std::erase(ids, own);
                text = with_mimeapps_value(text, kAddedAssociations, type,
                    ids.empty() ? std::nullopt : std::optional(mimeapps_value_of(ids)),
                    !has_mimeapps_group(before, kAddedAssociations));
            }
        }
    }
    return text;
}

// Whether the list names a default of its own for a web link.
bool names_web_default(std::optional<std::string> const& text)
{
    if (!text)
        return false;
    return std::any_of(kSchemes.begin(), kSchemes.end(), [&](char const* scheme) {
        return mimeapps_value(*text, kDefaultApplications, type_of(scheme)).has_value();
    });
}

Result<FileLock> lock_data_folder(fs::path const& data_dir)
{
    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (ec)
        return fail(error_text(ec));
    return FileLock::wait_for(data_dir);
}

Result<void> give_back_list(fs::path const& file, std::optional<ListRecord> const& record)
{
    // A file Pellora made that holds nothing but what it wrote goes again.
    if (record && !record->original) {
        auto removed = remove_user_file_if(file, record->written);
        if (!removed)
            return fail(path_text(file) + ": " + removed.error());
        if (*removed)
            return {};
    }
    auto edited = edit_user_file(
        file, [&](std::optional<std::string> const& current) -> Result<std::optional<std::string>> {
            if (!current)
                return std::optional<std::string>();
            if (record && record->original && *current == record->written)
                return record->original;
            return std::optional(without_own_defaults(*current, record ? record->original : std::nullopt));
        });
    if (!edited)
        return fail(path_text(file) + ": " + edited.error());
    return {};
}

// Names the handler the default for the scheme again in the user's list.
Result<void> name_default(fs::path const& file, std::string const& type, std::string const& handler)
{
    auto edited = edit_user_file(
        file, [&](std::optional<std::string> const& current) -> Result<std::optional<std::string>> {
            return with_mimeapps_value(current.value_or(""), kDefaultApplications, type, handler);
        });
    if (!edited)
        return fail(path_text(file) + ": " + edited.error());
    return {};
}

} // namespace

std::string link_handler_error_text(std::error_code const& error)
{
    if (error.category() == platform::link_handler_category()) {
        switch (static_cast<platform::LinkHandlerError>(error.value())) {
        case platform::LinkHandlerError::UnknownDesktop:
            return "The desktop's folders are not known";
        case platform::LinkHandlerError::ToolFailed:
            return "xdg-mime failed";
        case platform::LinkHandlerError::UnfitProgramPath:
            return "The program's path cannot be written into a desktop entry";
        }
    }
    return error_text(error);
}

Result<LinkHandlerState> link_handler_state(platform::LinkDesktop const& desktop, fs::path const& data_dir)
{
    LinkHandlerState state;
    state.enabled = true;
    for (auto const* scheme : kSchemes) {
        auto current = current_handler(desktop, scheme);
        if (!current)
            return fail(current.error());
        state.enabled = state.enabled && *current == platform::own_link_handler_id();
        state.handler = *current;
    }
    state.previous = recorded(read_record(data_dir), "https");
    return state;
}

namespace {

// Turns it on under the data folder's lock. A failure after the record was written answers `undo`, so
// that the caller puts everything back once the lock is released.
Result<void> enable_locked(platform::LinkDesktop const& desktop, fs::path const& data_dir, bool& undo)
{
    auto lock = lock_data_folder(data_dir);
    if (!lock)
        return fail("Failed to record the current link handlers: " + lock.error());
    auto record = read_record(data_dir);
    for (auto const* scheme : kSchemes) {
        auto current = current_handler(desktop, scheme);
        if (!current)
            return fail(current.error());
        if (*current != platform::own_link_handler_id())
            record.handlers[scheme] = *current;
    }
    // Written before anything changes, so whatever happens next, what to give back is known.
    if (auto written = write_record(data_dir, record); !written)
        return fail("Failed to record the current link handlers: " + written.error());

    undo = true;
    if (auto installed = platform::install_link_entry(desktop); !installed) {
        auto text = link_handler_error_text(installed.error());
        if (installed.error() == platform::LinkHandlerError::UnfitProgramPath)
            text += ": " + path_text(desktop.program);
        return fail("Failed to install the link handler: " + text);
    }
    std::vector<fs::path> lists { desktop.defaults_list };
    for (auto const& list : desktop.desktop_lists) {
        auto content = read_user_file(list);
        if (content && names_web_default(*content))
            lists.push_back(list);
    }
    for (auto const& file : lists) {
        std::optional<std::string> original;
        std::string written;
        auto edited = edit_user_file(
            file, [&](std::optional<std::string> const& current) -> Result<std::optional<std::string>> {
                original = current;
                written = with_own_defaults(current.value_or(""));
                return std::optional(written);
            });
        if (!edited)
            return fail("Failed to make Pellora open links: " + path_text(file) + ": " + edited.error());
        if (!*edited)
            continue;
        auto known = std::find_if(
            record.lists.begin(), record.lists.end(), [&](auto const& l) { return l.file == file; });
        if (known == record.lists.end())
            record.lists.push_back({ file, original, written });
        else
            known->written = written; // the first original stays: it is what was there before Pellora
        if (auto saved = write_record(data_dir, record); !saved)
            return fail("Failed to record the current link handlers: " + saved.error());
    }
    for (auto const* scheme : kSchemes) {
        auto now = current_handler(desktop, scheme);
        if (!now)
            return fail(now.error());
        if (*now == platform::own_link_handler_id())
            continue;
        auto text = "Failed to make Pellora open links: the desktop still opens " + std::string(scheme)
            + " links with " + (now->empty() ? std::string("no application") : shown_text(*now));
        // The entry then names the program quoted, which the desktop's generic rules cannot start.
        if (!platform::is_plain_exec_word(desktop.program.string())
            && !platform::is_plain_exec_word(desktop.launcher.string()))
            text += " (Pellora's program and its data folder both lie in folders whose names the desktop "
                    "cannot start a program from: "
                + path_text(desktop.program) + ")";
        return fail(text);
    }
    undo = false;
    return {};
}

} // namespace

Result<void> enable_link_handler(platform::LinkDesktop const& desktop, fs::path const& data_dir)
{
    bool undo = false;
    auto enabled = enable_locked(desktop, data_dir, undo);
    if (!enabled && undo) {
        if (auto undone = disable_link_handler(desktop, data_dir); !undone)
            logger()->warn("[LINK_HANDLER] putting the old handlers back failed: {}", undone.error());
    }
    return enabled;
}

Result<void> disable_link_handler(platform::LinkDesktop const& desktop, fs::path const& data_dir)
{
    auto lock = lock_data_folder(data_dir);
    if (!lock)
        return fail("Failed to give links back: " + lock.error());
    auto const record = read_record(data_dir);
    std::vector<fs::path> files { desktop.defaults_list };
    files.insert(files.end(), desktop.desktop_lists.begin(), desktop.desktop_lists.end());
    for (auto const& list : record.lists) {
        if (std::find(files.begin(), files.end(), list.file) == files.end())
            files.push_back(list.file);
    }
    for (auto const& file : files) {
        auto known = std::find_if(
            record.lists.begin(), record.lists.end(), [&](auto const& l) { return l.file == file; });
        auto given = give_back_list(file, known == record.lists.end() ? std::nullopt : std::optional(*known));
        if (!given)
            return fail("Failed to give links back: " + given.error());
    }
    if (auto removed = platform::remove_link_entry(desktop); !removed)
        return fail("Failed to remove the link handler: " + link_handler_error_text(removed.error()));

    // Where the lists alone do not give a scheme back (the handler came from elsewhere and something else
    // stands in its way now), the recorded handler is named the default once more.
    for (auto const* scheme : kSchemes) {
        auto const previous = recorded(record, scheme);
        if (previous.empty() || !is_desktop_id(previous))
            continue;
        auto now = current_handler(desktop, scheme);
        if (!now)
            return fail(now.error());
        if (*now == previous)
            continue;
        if (auto named = name_default(desktop.defaults_list, type_of(scheme), previous); !named)
            return fail("Failed to give links back: " + named.error());
    }
    std::error_code ec;
    fs::remove(data_dir / kRecordName, ec);
    return {};
}

} // namespace pellora
