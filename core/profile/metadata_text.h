// core/profile/metadata_text.h: the metadata file's text: reading it strictly and writing its pretty form.
#pragma once

#include <string>
#include <string_view>

#include "core/profile/profile_metadata.h"
#include "core/result.h"

namespace pellora {

// Reads one JSON object (only white space may follow it) as a record. Fails with the JSON reader's
// description of the problem and its position, with the member-reading errors of read_profile_metadata,
// or with `duplicate member "<name>"` when a member of the record appears twice in the object.
[[nodiscard]] Result<ProfileMetadata> parse_metadata_text(std::string_view text);

// The pretty form: all 48 members one per line indented by two blanks, list elements one per line
// indented by four, "/" and non-ASCII characters as they are, no final line feed. Fails only when a text
// holds bytes that are not UTF-8.
[[nodiscard]] Result<std::string> metadata_pretty_text(ProfileMetadata const& metadata);

} // namespace pellora
