#include "core/profile/metadata_text.h"

#include <unordered_set>
#include <vector>

namespace pellora {

namespace {

using json = nlohmann::ordered_json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string reader_message(char const* what)
{
    std::string_view text = what;
    if (text.starts_with("[json.exception.")) {
        if (auto end = text.find("] "); end != std::string_view::npos)
            text.remove_prefix(end + 2);
    }
    return std::string(text);
}

// Builds the value like the library's own reader, and also sees every key in the order of the text, so
// a member written twice is caught before the library keeps only the last one.
class StrictReader {
public:
    explicit StrictReader(json& result)
        : m_builder(result, false)
    {
    }

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(json::number_float_t value, json::string_t const& text)
    {
        return m_builder.number_float(value, text);
    }
    bool string(json::string_t& value) { return m_builder.string(value); }
    bool binary(json::binary_t& value) { return m_builder.binary(value); }

    bool start_object(std::size_t size)
    {
        m_open.push_back(true);
        return m_builder.start_object(size);
    }
    bool end_object()
    {
        m_open.pop_back();
        return m_builder.end_object();
    }
    bool start_array(std::size_t size)
    {
        m_open.push_back(false);
        return m_builder.start_array(size);
    }
    bool end_array()
    {
        m_open.pop_back();
        return m_builder.end_array();
    }

    bool key(json::string_t& name)
    {
        // Only the members of the record itself count: the top-level object's keys.
        if (m_open.size() == 1 && is_profile_metadata_key(name) && !m_seen.insert(name).second) {
            m_error = "duplicate member \"" + name + "\"";
            return false;
        }
        return m_builder.key(name);
    }

    bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const& error)
    {
        m_error = reader_message(error.what());
        return false;
    }

    [[nodiscard]] std::string const& error() const { return m_error; }

private:
    DomBuilder m_builder;
    std::vector<bool> m_open; // true for an object, false for an array
    std::unordered_set<std::string> m_seen;
    std::string m_error;
};

} // namespace

Result<ProfileMetadata> parse_metadata_text(std::string_view text)
{
    json value;
    StrictReader reader(value);
    if (!json::sax_parse(text, &reader, json::input_format_t::json, true) || !reader.error().empty())
        return fail(reader.error().empty() ? std::string("the text is not valid JSON") : reader.error());
    return read_profile_metadata(value);
}

Result<std::string> metadata_pretty_text(ProfileMetadata const& metadata)
{
    // The library's pretty form is the file's form: two-blank indent, ": " after keys, "[]" for an empty
    // list, no final line feed; without ASCII escaping it writes "/" and non-ASCII characters as they are
    // and control characters as \b \f \n \r \t or \u00xx.
    try {
        return json(metadata).dump(2, ' ', false, json::error_handler_t::strict);
    } catch (json::exception const& error) {
        return fail(reader_message(error.what()));
    }
}

} // namespace pellora
