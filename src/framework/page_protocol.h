// How a request for the application's own scheme finds its file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/asset_table.h"

namespace vandrel {

// Steps before the lookup: one trailing "/" dropped, percent-escapes decoded
// (invalid UTF-8 becomes U+FFFD), empty -> "index.html", leading "/" dropped.
std::string normalise_request_path(std::string_view uri_path);

// The table key that answers `path` (as normalise_request_path gives it):
// the path itself, then path + ".html", path + "/index.html", "index.html".
std::optional<std::string> resolve_asset_key(const AssetTable& table, std::string_view path);

// Content type by file extension (case-insensitive).
std::string content_type_for(std::string_view key);

// The Content-Security-Policy of every answer of the scheme: only the app
// itself, blob: and data:, nothing from outside; inline scripts only by the
// hashes given (those of the document being answered).
std::string content_security_policy(std::string_view inline_script_hashes);

std::string lossy_utf8(std::string_view bytes);
std::string percent_decode(std::string_view text);

}  // namespace vandrel
