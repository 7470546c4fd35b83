// Glob patterns as the file-system scope stores them: `*` and `?` stay inside
// one path component, `**` as a whole component spans any depth, `[...]` is a
// character class and `\` takes the next character literally.
#pragma once

#include <string>
#include <string_view>

namespace vandrel::permissions {

bool glob_match(std::string_view pattern, std::string_view text);

// The pattern that matches exactly `literal`, whatever glob characters it holds.
std::string glob_escape(std::string_view literal);

}  // namespace vandrel::permissions
