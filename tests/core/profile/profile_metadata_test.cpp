/*
 * Checks how a metadata record is built from parsed JSON and turned back into JSON. Reading starts
 * from a record with nothing set, fills in the members it knows and gives up on the first value of
 * a wrong type or range. Writing puts out the full set of members in a fixed order, with null for
 * those unset. The last test covers the profile description that carries such a record inside it.
 */
#include "core/profile/profile_metadata.h"

#include <cmath>
#include <gtest/gtest.h>

#include "core/profile/profile_info.h"

namespace pellora {
namespace {

using json = nlohmann::ordered_json;

TEST(ProfileMetadata, ReadsByTheRecordsRules)
{
    struct Case {
        char const* name;
        char const* input;
        ProfileMetadata expected;
    };
    // Builds an expected record from the default one by changing only what the given function
    // sets. Since whole records are compared, a read that touched another member would fail the
    // case.
    auto with = [](auto set) {
        ProfileMetadata m;
        set(m);
        return m;
    };
    // Null and a missing member both leave the default, while an empty list, an empty text, zero
    // and false are values of their own.
    Case const cases[] = {
        { "empty object is the default record", "{}", {} },
        { "null leaves a member unset", R"({"notes": null, "tags": null, "shortcut": null})", {} },
        { "unknown members are skipped", R"({"notes": "n", "Notes": 5, "extra": {"a": [1]}})",
            with([](auto& m) { m.notes = "n"; }) },
        { "empty list and empty text are set", R"({"tags": [], "emoji": ""})", with([](auto& m) {
             m.tags = std::vector<std::string> {};
             m.emoji = "";
         }) },
        { "integer limits",
            R"({"shortcut": 255, "launchCount": 4294967295, "fingerprintTimezoneOffset": -300})",
            with([](auto& m) {
                // 255 and 4294967295 are the highest values of an 8-bit and a 32-bit unsigned
                // integer, so one more in either must fail, as the next test checks.
                m.shortcut = 255;
                m.launch_count = 4294967295u;
                m.fingerprint_timezone_offset = -300;
            }) },
        { "signed limits", R"({"fingerprintTimezoneOffset": -2147483648, "shortcut": 0})", with([](auto& m) {
             // The lowest value of a 32-bit signed integer. The offset may be negative, unlike the
             // shortcut and the launch count.
             m.fingerprint_timezone_offset = -2147483648;
             m.shortcut = 0;
         }) },
        { "the float member takes an integer", R"({"fingerprintScreenPixelRatio": 2})",
            with([](auto& m) { m.fingerprint_screen_pixel_ratio = 2.0; }) },
        { "lists and booleans", R"({"proxyBypassRules": ["a", "b"], "isPinned": false, "blockMedia": true})",
            with([](auto& m) {
                // Both booleans are given, since false must be stored as set and not be taken for
                // a missing value.
                m.proxy_bypass_rules = std::vector<std::string> { "a", "b" };
                m.is_pinned = false;
                m.block_media = true;
            }) },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = read_profile_metadata(json::parse(c.input));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(ProfileMetadata, AWrongTypeOrRangeFailsTheWholeReadNamingTheMember)
{
    struct Case {
        char const* input;
        char const* error;
    };
    // The integer cases lie one step outside the range: 256 after 255, -1 before 0, 4294967296
    // after 4294967295. 1e3 is a whole number in value, but the JSON parser reads any number with
    // an exponent as floating point, so it is refused like 1.5. A valid "notes" does not rescue a
    // record whose "emoji" is wrong, and one null inside a list spoils the list.
    Case const cases[] = {
        { R"({"shortcut": 256})",
            R"(invalid value for member "shortcut": expected an integer from 0 to 255)" },
        { R"({"shortcut": -1})",
            R"(invalid value for member "shortcut": expected an integer from 0 to 255)" },
        { R"({"launchCount": -1})",
            R"(invalid value for member "launchCount": expected an integer from 0 to 4294967295)" },
        { R"({"launchCount": 4294967296})",
            R"(invalid value for member "launchCount": expected an integer from 0 to 4294967295)" },
        { R"({"launchCount": 1.5})",
            R"(invalid value for member "launchCount": expected an integer from 0 to 4294967295)" },
        { R"({"launchCount": 1e3})",
            R"(invalid value for member "launchCount": expected an integer from 0 to 4294967295)" },
        { R"({"fingerprintTimezoneOffset": 2147483648})",
            R"(invalid value for member "fingerprintTimezoneOffset": expected an integer from -2147483648 to 2147483647)" },
        { R"({"notes": "ok", "emoji": 5})", R"(invalid value for member "emoji": expected a string)" },
        { R"({"tags": ["a", null]})", R"(invalid value for member "tags": expected an array of strings)" },
        { R"({"proxyBypassRules": "a"})",
            R"(invalid value for member "proxyBypassRules": expected an array of strings)" },
        { R"({"isPinned": 1})", R"(invalid value for member "isPinned": expected true or false)" },
        { R"({"fingerprintScreenPixelRatio": "2"})",
            R"(invalid value for member "fingerprintScreenPixelRatio": expected a number)" },
        { R"([])", "expected a JSON object, found array" },
        { R"(null)", "expected a JSON object, found null" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.input);
        auto read = read_profile_metadata(json::parse(c.input));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.error);
    }
}

TEST(ProfileMetadata, WritesAll48MembersInOrderWithUnsetAsNull)
{
    auto const written = json(ProfileMetadata {});
    ASSERT_EQ(written.size(), 48u);
    EXPECT_EQ(written.begin().key(), "emoji");
    // The iterator of end is stepped back once to reach the last member. With the first key and
    // the count, this pins both ends of the order.
    EXPECT_EQ((--written.end()).key(), "metadataHmac");
    for (auto const& [key, value] : written.items())
        EXPECT_TRUE(value.is_null()) << key;

    ProfileMetadata m;
    m.tags = std::vector<std::string> {};
    m.fingerprint_screen_pixel_ratio = 2.0;
    m.shortcut = 7;
    auto const compact = json(m).dump();
    // Three neighbours in one search text check their order as well as their values, including
    // null for the unset browser and [] for the empty list.
    EXPECT_NE(compact.find(R"("shortcut":7,"browser":null,"tags":[],)"), std::string::npos) << compact;
    // The ratio keeps its decimal point in the text even when it is whole.
    EXPECT_NE(compact.find(R"("fingerprintScreenPixelRatio":2.0,)"), std::string::npos) << compact;
    m.fingerprint_screen_pixel_ratio = std::nan("");
    // JSON has no text for NaN or infinity. The library would keep such a number in the value and
    // print null only when dumping, so this asks for a null in the value itself.
    EXPECT_TRUE(json(m)["fingerprintScreenPixelRatio"].is_null());
    m.fingerprint_screen_pixel_ratio = INFINITY;
    EXPECT_TRUE(json(m)["fingerprintScreenPixelRatio"].is_null());
}

TEST(ProfileMetadata, EveryMemberSurvivesAWriteAndReadCycle)
{
    // Each value differs from null, so a member lost while reading or writing would come back as
    // null and break the comparison.
    auto const every_member = json::parse(R"({"emoji":"🙂","notes":"n","group":"g","shortcut":3,
        "browser":"firefox","tags":["x","y"],"launchUrl":"https://a/","isPinned":true,"lastOpened":"t1",
        "createdAt":"t0","color":"#fff","isHidden":false,"launchCount":1,"totalUsageMinutes":2,
        "lastSessionDuration":3,"isFavorite":true,"customFlags":"--x","proxy":"p","proxyId":"pi",
        "proxyUsername":"u","proxyPassword":"pw","antidetectEnabled":true,"extensionsDisabled":false,
        "protectionLevel":"high","browserEngine":"e","fingerprintConfig":"c","fingerprintOs":"o",
        "fingerprintWebglRenderer":"r","fingerprintWebglVendor":"v","fingerprintTimezone":"tz",
        "fingerprintTimezoneOffset":-60,"fingerprintLocale":"fr","fingerprintScreenWidth":1920,
        "fingerprintScreenHeight":1080,"fingerprintScreenPixelRatio":1.25,"fingerprintHardwareConcurrency":8,
        "fingerprintDeviceMemory":16,"isEphemeral":false,"ownerUid":"o1","vpnId":"v1","launchHook":"h",
        "extensionGroupId":"eg","proxyBypassRules":["localhost"],"blockAds":true,"blockImages":false,
        "blockMedia":true,"dnsBlocklist":"d","metadataHmac":"m"})");
    auto read = read_profile_metadata(every_member);
    ASSERT_TRUE(read) << read.error();
    // The ordered JSON type keeps its members in sequence and compares them that way, so the text
    // above also has to list them in the order in which they are written.
    EXPECT_EQ(json(*read), every_member);
}

TEST(ProfileInfo, WritesItsFourMembersWithTheMetadataNested)
{
    ProfileInfo info { "Work", "/p/Work", {}, false };
    // The empty braces in the info stand for a default record, so the nested object must equal
    // that record written on its own.
    auto const written = json(info);
    std::vector<std::string> keys;
    for (auto const& [key, value] : written.items())
        keys.push_back(key);
    // The keys were gathered in the order of iteration, which makes this a check of their order
    // too.
    EXPECT_EQ(keys, (std::vector<std::string> { "name", "path", "metadata", "isRunning" }));
    EXPECT_EQ(written["metadata"], json(ProfileMetadata {}));
    EXPECT_EQ(written["isRunning"], false);
}

} // namespace
} // namespace pellora
