/*
 * Matches a whole text against a glob pattern, byte by byte, and escapes literal text for use as a
 * pattern. The matcher consumes both from the front and calls itself wherever a star leaves
 * several lengths to try. Character classes are parsed by a helper that reports how much of the
 * pattern they take up.
 */
#include "permissions/glob_pattern.h"

#include <optional>

namespace vandrel::permissions {
namespace {

// Matches the `[...]` class at the start of `pattern` against `c`. Answers the
// class length, or nothing when the class is unterminated (the `[` then stands
// for itself). A class never matches the separator.
std::optional<size_t> match_class(std::string_view pattern, char c, bool& matched) {
  size_t i = 1;
  const bool negate = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (negate) ++i;
  const size_t body = i;
  bool hit = false;
  auto take = [&]() {
    if (pattern[i] == '\\' && i + 1 < pattern.size()) ++i;
    return pattern[i++];
  };
  // A ']' directly after the opening or the negation is an ordinary member: "[]a]" matches ']' or
  // 'a' and has length 4.
  while (i < pattern.size() && (pattern[i] != ']' || i == body)) {
    const char lo = take();
    char hi = lo;
    // A '-' just before the closing ']' is no range, so "[a-]" matches 'a' or '-'.
    if (i + 1 < pattern.size() && pattern[i] == '-' && pattern[i + 1] != ']') {
      ++i;
      hi = take();
    }
    if (lo <= c && c <= hi) hit = true;
  }
  if (i >= pattern.size()) return std::nullopt;
  matched = hit != negate && c != '/';
  return i + 1;
}

bool match_from(std::string_view p, std::string_view t) {
  while (!p.empty()) {
    if (p.substr(0, 2) == "**" && (p.size() == 2 || p[2] == '/')) {
      std::string_view rest = p.size() == 2 ? std::string_view{} : p.substr(3);
      if (rest.empty()) return true;
      // `**/` stands for zero or more whole components.
      for (size_t i = 0; i <= t.size(); ++i) {
        if ((i == 0 || t[i - 1] == '/') && match_from(rest, t.substr(i))) return true;
      }
      return false;
    }
    switch (p[0]) {
      case '*':
        for (size_t i = 0; i <= t.size(); ++i) {
          if (match_from(p.substr(1), t.substr(i))) return true;
          // Tested after the attempt, so the star can end right before a '/' but never pass it.
          if (i < t.size() && t[i] == '/') break;
        }
        return false;
      case '?':
        if (t.empty() || t[0] == '/') return false;
        p.remove_prefix(1);
        t.remove_prefix(1);
        continue;
      case '[': {
        if (t.empty()) return false;
        bool matched = false;
        if (auto length = match_class(p, t[0], matched)) {
          if (!matched) return false;
          p.remove_prefix(*length);
          t.remove_prefix(1);
          continue;
        }
        break;  // unterminated: a literal '['
      }
      case '\\':
        // The character after the backslash is compared literally below; a lone trailing backslash
        // stands for itself.
        if (p.size() > 1) p.remove_prefix(1);
        break;
      default:
        break;
    }
    if (t.empty() || p[0] != t[0]) return false;
    p.remove_prefix(1);
    t.remove_prefix(1);
  }
  return t.empty();
}

}  // namespace

bool glob_match(std::string_view pattern, std::string_view text) { return match_from(pattern, text); }

std::string glob_escape(std::string_view literal) {
  std::string out;
  out.reserve(literal.size());
  for (char c : literal) {
    // '-', '!' and '^' need no escape, as they are special just inside a class and '[' is escaped:
    // "a[1]*" becomes "a\[1\]\*".
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace vandrel::permissions
