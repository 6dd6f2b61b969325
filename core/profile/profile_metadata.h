// core/profile/profile_metadata.h: the per-profile metadata record and its JSON reading and writing rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "core/shape.h"

namespace pellora {

// Every member of the record, in JSON order: X(field, "jsonName", kind). The kinds are the value types
// below; this one list drives the declaration, the reader and the writer.
#define PELLORA_PROFILE_METADATA_MEMBERS(X)                                                                  \
    X(emoji, "emoji", Text)                                                                                  \
    X(notes, "notes", Text)                                                                                  \
    X(group, "group", Text)                                                                                  \
    X(shortcut, "shortcut", U8)                                                                              \
    X(browser, "browser", Text)                                                                              \
    X(tags, "tags", TextList)                                                                                \
    X(launch_url, "launchUrl", Text)                                                                         \
    X(is_pinned, "isPinned", Bool)                                                                           \
    X(last_opened, "lastOpened", Text)                                                                       \
    X(created_at, "createdAt", Text)                                                                         \
    X(color, "color", Text)                                                                                  \
    X(is_hidden, "isHidden", Bool)                                                                           \
    X(launch_count, "launchCount", U32)                                                                      \
    X(total_usage_minutes, "totalUsageMinutes", U32)                                                         \
    X(last_session_duration, "lastSessionDuration", U32)                                                     \
    X(is_favorite, "isFavorite", Bool)                                                                       \
    X(custom_flags, "customFlags", Text)                                                                     \
    X(proxy, "proxy", Text)                                                                                  \
    X(proxy_id, "proxyId", Text)                                                                             \
    X(proxy_username, "proxyUsername", Text)                                                                 \
    X(proxy_password, "proxyPassword", Text)                                                                 \
    X(antidetect_enabled, "antidetectEnabled", Bool)                                                         \
    X(extensions_disabled, "extensionsDisabled", Bool)                                                       \
    X(protection_level, "protectionLevel", Text)                                                             \
    X(browser_engine, "browserEngine", Text)                                                                 \
    X(fingerprint_config, "fingerprintConfig", Text)                                                         \
    X(fingerprint_os, "fingerprintOs", Text)                                                                 \
    X(fingerprint_webgl_renderer, "fingerprintWebglRenderer", Text)                                          \
    X(fingerprint_webgl_vendor, "fingerprintWebglVendor", Text)                                              \
    X(fingerprint_timezone, "fingerprintTimezone", Text)                                                     \
    X(fingerprint_timezone_offset, "fingerprintTimezoneOffset", I32)                                         \
    X(fingerprint_locale, "fingerprintLocale", Text)                                                         \
    X(fingerprint_screen_width, "fingerprintScreenWidth", U32)                                               \
    X(fingerprint_screen_height, "fingerprintScreenHeight", U32)                                             \
    X(fingerprint_screen_pixel_ratio, "fingerprintScreenPixelRatio", F64)                                    \
    X(fingerprint_hardware_concurrency, "fingerprintHardwareConcurrency", U32)                               \
    X(fingerprint_device_memory, "fingerprintDeviceMemory", U32)                                             \
    X(is_ephemeral, "isEphemeral", Bool)                                                                     \
    X(owner_uid, "ownerUid", Text)                                                                           \
    X(vpn_id, "vpnId", Text)                                                                                 \
    X(launch_hook, "launchHook", Text)                                                                       \
    X(extension_group_id, "extensionGroupId", Text)                                                          \
    X(proxy_bypass_rules, "proxyBypassRules", TextList)                                                      \
    X(block_ads, "blockAds", Bool)                                                                           \
    X(block_images, "blockImages", Bool)                                                                     \
    X(block_media, "blockMedia", Bool)                                                                       \
    X(dns_blocklist, "dnsBlocklist", Text)                                                                   \
    X(metadata_hmac, "metadataHmac", Text)

namespace metadata_kind {
using Text = std::string;
using TextList = std::vector<std::string>;
using Bool = bool;
using U8 = std::uint8_t;
using U32 = std::uint32_t;
using I32 = std::int32_t;
using F64 = double;
} // namespace metadata_kind

// Every member is optional; unset is distinct from "", [], 0 and false. The default record has all unset.
struct ProfileMetadata {
#define PELLORA_DECLARE_MEMBER(field, key, kind) std::optional<metadata_kind::kind> field;
    PELLORA_PROFILE_METADATA_MEMBERS(PELLORA_DECLARE_MEMBER)
#undef PELLORA_DECLARE_MEMBER

    bool operator==(ProfileMetadata const&) const = default;
};

// True when the name is one of the record's JSON member names (exact, case-sensitive).
[[nodiscard]] bool is_profile_metadata_key(std::string_view key);

// Reads a record from a parsed JSON value: it must be an object; absent and null members stay unset,
// unknown members are skipped; a value of the wrong type or out of range fails the whole read with a
// text naming the member.
[[nodiscard]] Result<ProfileMetadata> read_profile_metadata(nlohmann::ordered_json const& value);

// All members in order, unset ones as null, a non-finite number as null.
void to_json(nlohmann::ordered_json& out, ProfileMetadata const& metadata);

// The record with only its set members, as a reply that names few of them writes it.
struct SetMembers {
    ProfileMetadata record;

    bool operator==(SetMembers const&) const = default;
};

// Every member in order, each may be absent (as the window sends a record) or null (unset).
template <> struct ShapeOf<ProfileMetadata> {
    static Shape get();
};
template <> struct ShapeOf<SetMembers> : ShapeOf<ProfileMetadata> {
};

void to_json(nlohmann::ordered_json& out, SetMembers const& metadata);

} // namespace pellora
