/*
 * Turns the link rules and cleaning switches into JSON text and back, and reads or rewrites them
 * on disk through the user-file helpers. Reading and changing share one parser, which hands back
 * whatever it understood together with an optional problem text. The reader passes that problem on
 * beside the usable rules, while the changer takes it as the sign to keep a copy aside before it
 * gives out new text. Both start from the file's text at the time of the call; no rules are cached
 * in between.
 */
#include "core/links/link_rules_store.h"

#include "core/damaged_copy.h"
#include "core/files/user_file.h"
#include "core/json_reader.h"
#include "core/log.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

auto logger() { return log::get("pellora_lib::links"); }

// Far above any list a user makes (a rule takes a few hundred bytes).
constexpr std::size_t kRulesFileCap = std::size_t { 8 } << 20;

// Gives none for a missing member and for one of another type, so {"unwrap": "yes"} leaves the
// default in place through the caller's value_or and is not reported as a problem.
std::optional<bool> optional_flag(json const& object, char const* key)
{
    auto found = object.find(key);
    if (found == object.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

} // namespace

fs::path link_rules_file(fs::path const& data_dir) { return data_dir / "link_rules.json"; }

LinkRulesRead parse_link_rules(std::string_view text)
{
    LinkRulesRead read;
    if (!is_valid_utf8(text)) {
        read.problem = "it is not UTF-8 text";
        return read;
    }
    auto document = parse_json(text);
    if (!document || !document->is_object()) {
        read.problem = "it is not a JSON object";
        return read;
    }
    if (auto cleaning = document->find("cleaning"); cleaning != document->end() && cleaning->is_object()) {
        read.rules.cleaning.unwrap = optional_flag(*cleaning, "unwrap").value_or(read.rules.cleaning.unwrap);
        read.rules.cleaning.strip_tracking
            = optional_flag(*cleaning, "stripTracking").value_or(read.rules.cleaning.strip_tracking);
    }
    auto rules = document->find("rules");
    if (rules == document->end())
        return read;
    // By now the cleaning settings are read, so they are returned even when the rules are refused.
    if (!rules->is_array()) {
        read.problem = "its rules are not a list";
        return read;
    }
    std::size_t unreadable = 0;
    for (auto const& entry : *rules) {
        auto rule = rule_from_json(entry);
        if (!rule) {
            // Skipped entries take no place in the numbering below: after one unreadable entry, a
            // first good rule without an id becomes "rule-1".
            ++unreadable;
            continue;
        }
        // A rule written by hand has no id: it gets one by its place, the same at every read, until the
        // next change stores it.
        if (rule->id.empty())
            rule->id = "rule-" + std::to_string(read.rules.rules.size() + 1);
        read.rules.rules.push_back(std::move(*rule));
    }
    if (unreadable > 0)
        read.problem
            = std::to_string(unreadable) + (unreadable == 1 ? " rule cannot" : " rules cannot") + " be read";
    return read;
}

std::string link_rules_text(LinkRules const& rules)
{
    json document = rules;
    // The replace handler writes U+FFFD for bytes that are not UTF-8; the default handler would
    // throw from dump.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

LinkRulesRead read_link_rules(fs::path const& file)
{
    auto text = read_user_file(file, kRulesFileCap);
    if (!text) {
        logger()->warn("[LINK_RULES] cannot read {}: {}", path_text(file), text.error());
        return { {}, text.error() };
    }
    // The read succeeded but there is no text: the missing file, which is no problem to report.
    if (!*text)
        return {};
    return parse_link_rules(**text);
}

Result<LinkRules> change_link_rules(
    fs::path const& file, std::function<Result<void>(LinkRules&)> const& change)
{
    auto const failed = [](std::string const& why) { return fail("Failed to save the link rules: " + why); };
    LinkRules written;
    // Holds the change's own error apart, so that it is returned as it is while other failures get
    // the "Failed to save" prefix.
    std::optional<std::string> change_error;
    auto edited = edit_user_file(
        file,
        [&](std::optional<std::string> const& current) -> Result<std::optional<std::string>> {
            LinkRulesRead read;
            if (current) {
                read = parse_link_rules(*current);
                if (read.problem) {
                    // The new text will hold only the rules that parsed, so without a copy the
                    // callback answers with an error instead of a text.
                    auto target = write_target(file);
                    auto copy = target ? keep_damaged_copy(*target) : Result<fs::path>(fail(target.error()));
                    if (!copy)
                        return fail("it is damaged (" + *read.problem
                            + ") and cannot be kept aside: " + copy.error());
                    logger()->warn("[LINK_RULES] kept the damaged rules file as {}", path_text(*copy));
                }
            }
            written = read.rules;
            if (auto changed = change(written); !changed) {
                change_error = changed.error();
                return fail(changed.error());
            }
            return std::optional(link_rules_text(written));
        },
        kRulesFileCap, FileAccess::KeepOrOwnerOnly);
    if (!edited)
        return change_error ? fail(*change_error) : failed(edited.error());
    return written;
}

} // namespace pellora
