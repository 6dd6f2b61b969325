#include "core/json_reader.h"

namespace pellora {

namespace {

using json = nlohmann::ordered_json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// Builds the value as the library's own reader does, counting how deep it is and showing every member
// name to the check in the order of the text.
class BoundedReader {
public:
    BoundedReader(json& result, JsonKeyCheck const& check)
        : m_builder(result, false)
        , m_check(check)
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

    bool start_object(std::size_t size) { return open() && m_builder.start_object(size); }
    bool end_object()
    {
        --m_depth;
        return m_builder.end_object();
    }
    bool start_array(std::size_t size) { return open() && m_builder.start_array(size); }
    bool end_array()
    {
        --m_depth;
        return m_builder.end_array();
    }

    bool key(json::string_t& name)
    {
        if (m_check) {
            if (auto refused = m_check(m_depth, name)) {
                m_error = std::move(*refused);
                return false;
            }
        }
        return m_builder.key(name);
    }

    bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const& error)
    {
        m_error = json_error_text(error);
        return false;
    }

    [[nodiscard]] std::string const& error() const { return m_error; }

private:
    bool open()
    {
        if (++m_depth > kMaxJsonDepth) {
            m_error = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        return true;
    }

    DomBuilder m_builder;
    JsonKeyCheck const& m_check;
    std::size_t m_depth = 0;
    std::string m_error;
};

} // namespace

std::string json_error_text(std::exception const& error)
{
    std::string_view text = error.what();
    if (text.starts_with("[json.exception.")) {
        if (auto end = text.find("] "); end != std::string_view::npos)
            text.remove_prefix(end + 2);
    }
    return std::string(text);
}

Result<json> parse_json(std::string_view text, JsonKeyCheck const& check)
{
    // A raw NUL is never part of JSON text (inside a string it must be escaped), but the reader stops at
    // one as if the text ended there and would let anything after it pass.
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        return fail("a NUL character at byte " + std::to_string(nul));
    json value;
    BoundedReader reader(value, check);
    if (!json::sax_parse(text, &reader, json::input_format_t::json, true) || !reader.error().empty())
        return fail(reader.error().empty() ? std::string("the text is not valid JSON") : reader.error());
    return value;
}

} // namespace pellora
