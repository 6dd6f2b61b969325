/*
 * Gives a profile folder a stable name that fits file names and command lines. Folder and library
 * are resolved first, then compared: a direct child with a plain name keeps that name, and other
 * folders get a hash of the resolved path.
 */
#include "core/desktop/profile_desktop_id.h"

#include <cstdint>

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxIdLength = 64;

fs::path resolved(fs::path const& path)
{
    std::error_code ec;
    auto canonical = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

std::uint64_t fnv1a(std::string_view bytes)
{
    // These ids end up in file names, so another start value or multiplier would orphan the
    // launchers already written.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace

bool is_desktop_id(std::string_view id)
{
    if (id.empty() || id.size() > kMaxIdLength || id.front() == '-')
        return false;
    for (unsigned char c : id) {
        // Spelled-out ranges do not depend on the locale, and bytes of non-ASCII UTF-8 fail them.
        bool const plain
            = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

bool is_derived_desktop_id(std::string_view id)
{
    if (id.size() != 17 || id.front() != 'd')
        return false;
    for (char c : id.substr(1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string profile_desktop_id(fs::path const& folder, fs::path const& base)
{
    auto const path = resolved(folder);
    auto name = path.filename().string();
    if (!base.empty() && path.parent_path() == resolved(base) && is_desktop_id(name))
        return name;
    static constexpr char kDigits[] = "0123456789abcdef";
    auto hash = fnv1a(path.string());
    std::string id = "d0000000000000000";
    // Fills from the right, four bits at a time, stopping before the "d": a hash of 0x2f gives
    // "d", 14 zeros and "2f".
    for (std::size_t i = id.size() - 1; i > 0; --i, hash >>= 4)
        id[i] = kDigits[hash & 0xf];
    return id;
}

std::string profile_window_class(std::string_view id) { return "pellora-profile-" + std::string(id); }

std::string profile_window_class_of(fs::path const& folder, fs::path const& base)
{
    return profile_window_class(profile_desktop_id(folder, base));
}

} // namespace pellora
