#include "core/profile/profile_metadata.h"

#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "core/json_reader.h"

namespace pellora {

namespace {

using json = nlohmann::ordered_json;

// Reading and writing of one kind of member. `read` answers none for a value of the wrong type.
template <class Kind> struct Member;

template <> struct Member<metadata_kind::Text> {
    static constexpr char const* expected = "a string";
    static std::optional<std::string> read(json const& v)
    {
        if (!v.is_string())
            return std::nullopt;
        return v.get<std::string>();
    }
    static json write(std::string const& v) { return v; }
};

template <> struct Member<metadata_kind::TextList> {
    static constexpr char const* expected = "an array of strings";
    static std::optional<std::vector<std::string>> read(json const& v)
    {
        if (!v.is_array())
            return std::nullopt;
        std::vector<std::string> list;
        list.reserve(v.size());
        for (auto const& element : v) {
            // One element of another type rejects the whole list, so ["a", 1] is an error and not
            // a list of one.
            if (!element.is_string())
                return std::nullopt;
            list.push_back(element.get<std::string>());
        }
        return list;
    }
    static json write(std::vector<std::string> const& v) { return json(v); }
};

template <> struct Member<metadata_kind::Bool> {
    static constexpr char const* expected = "true or false";
    static std::optional<bool> read(json const& v)
    {
        if (!v.is_boolean())
            return std::nullopt;
        return v.get<bool>();
    }
    static json write(bool v) { return v; }
};

// `expected` puts the range into words and has to stay in step with the type given to
// json_integer.
template <> struct Member<metadata_kind::U8> {
    static constexpr char const* expected = "an integer from 0 to 255";
    static std::optional<std::uint8_t> read(json const& v) { return json_integer<std::uint8_t>(v); }
    static json write(std::uint8_t v) { return static_cast<unsigned>(v); }
};

template <> struct Member<metadata_kind::U32> {
    static constexpr char const* expected = "an integer from 0 to 4294967295";
    static std::optional<std::uint32_t> read(json const& v) { return json_integer<std::uint32_t>(v); }
    static json write(std::uint32_t v) { return v; }
};

template <> struct Member<metadata_kind::I32> {
    static constexpr char const* expected = "an integer from -2147483648 to 2147483647";
    static std::optional<std::int32_t> read(json const& v) { return json_integer<std::int32_t>(v); }
    static json write(std::int32_t v) { return v; }
};

template <> struct Member<metadata_kind::F64> {
    static constexpr char const* expected = "a number";
    static std::optional<double> read(json const& v)
    {
        // Integers pass too: 2 is read as 2.0.
        if (!v.is_number())
            return std::nullopt;
        return v.get<double>();
    }
    static json write(double v)
    {
        // JSON has no NaN or infinity; the null written instead is read back as an unset member.
        if (!std::isfinite(v))
            return nullptr;
        return v;
    }
};

// One member of the record: its JSON name and how to read it into the record.
struct Descriptor {
    // Views a string literal from the member list, so it stays valid for the index that uses it as
    // a key.
    std::string_view key;
    char const* expected;
    // Sets its one field and answers true, or leaves the record untouched and answers false when
    // the value does not fit.
    bool (*read)(json const& value, ProfileMetadata& metadata);
};

// The size must equal the number of list entries: more entries do not compile, and fewer would
// leave tail elements with an empty key and a null `read`. Each lambda captures nothing, so it
// converts to a plain function pointer with its field fixed at compile time.
std::array<Descriptor, 48> const kDescriptors = { {
#define PELLORA_DESCRIPTOR(field, key, kind)                                                                 \
    { key, Member<metadata_kind::kind>::expected, [](json const& value, ProfileMetadata& metadata) {         \
         auto read = Member<metadata_kind::kind>::read(value);                                               \
         if (read)                                                                                           \
             metadata.field = std::move(*read);                                                              \
         return read.has_value();                                                                            \
     } },
    PELLORA_PROFILE_METADATA_MEMBERS(PELLORA_DESCRIPTOR)
#undef PELLORA_DESCRIPTOR
} };

Descriptor const* find_descriptor(std::string_view key)
{
    // Built on the first call, and only once even when threads race for it. It stores pointers
    // into kDescriptors, which keeps its place until the program ends.
    static auto const index = [] {
        std::unordered_map<std::string_view, Descriptor const*> map;
        for (auto const& descriptor : kDescriptors)
            map.emplace(descriptor.key, &descriptor);
        return map;
    }();
    auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

} // namespace

bool is_profile_metadata_key(std::string_view key) { return find_descriptor(key) != nullptr; }

Result<ProfileMetadata> read_profile_metadata(json const& value)
{
    if (!value.is_object())
        return fail(std::string("expected a JSON object, found ") + value.type_name());
    ProfileMetadata metadata;
    for (auto const& [key, member] : value.items()) {
        auto const* descriptor = find_descriptor(key);
        // Null has to be passed over before the type check, which would refuse it for every kind.
        if (!descriptor || member.is_null())
            continue;
        // One bad value gives up the whole record, including the members already read: a
        // "shortcut" of "5" in quotes fails with "expected an integer from 0 to 255".
        if (!descriptor->read(member, metadata))
            return fail("invalid value for member \"" + std::string(descriptor->key) + "\": expected "
                + descriptor->expected);
    }
    return metadata;
}

void to_json(json& out, ProfileMetadata const& metadata)
{
    // Replaces whatever `out` held and makes it an object, which get_ref needs below.
    out = json::object();
    // The keys are distinct by construction, so append to the ordered map's storage directly instead of
    // searching it for every member.
    auto& members = static_cast<json::object_t::Container&>(out.get_ref<json::object_t&>());
    // With the room reserved first, the appends do not have to relocate members already written.
    members.reserve(kDescriptors.size());
#define PELLORA_WRITE_MEMBER(field, key, kind)                                                               \
    members.emplace_back(                                                                                    \
        key, metadata.field ? Member<metadata_kind::kind>::write(*metadata.field) : json(nullptr));
    // Expands to one append per list entry, so the list order becomes the output order. A key
    // listed twice would be written twice, because nothing looks for it here.
    PELLORA_PROFILE_METADATA_MEMBERS(PELLORA_WRITE_MEMBER)
#undef PELLORA_WRITE_MEMBER
}

void to_json(json& out, SetMembers const& metadata)
{
    json const all_members = metadata.record;
    out = json::object();
    for (auto const& [member, value] : all_members.items()) {
        if (!value.is_null())
            out[member] = value;
    }
}

Shape ShapeOf<ProfileMetadata>::get()
{
    Shape shape { .kind = Shape::Kind::Record, .name = "ProfileMetadata" };
#define PELLORA_DESCRIBE_MEMBER(field, key, kind)                                                            \
    shape.members.push_back(                                                                                 \
        { key, wrapping_shape(Shape::Kind::OrNull, { shape_of<metadata_kind::kind>() }), true });
    PELLORA_PROFILE_METADATA_MEMBERS(PELLORA_DESCRIBE_MEMBER)
#undef PELLORA_DESCRIBE_MEMBER
    return shape;
}

} // namespace pellora
