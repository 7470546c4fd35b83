/*
 * Turns the path of a page request into an asset key and supplies the headers that go with the
 * asset. A path is percent-decoded, repaired to valid UTF-8 and stripped of its outer slashes,
 * then tried against the table in several forms. The key that matches decides the content type.
 * The functions keep no state between calls.
 */
#include "framework/page_protocol.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace vandrel {

namespace {
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes taken by the sequence at s[i]; `valid` false means they form one
// maximal ill-formed subpart, which becomes a single U+FFFD.
std::size_t utf8_sequence(std::string_view s, std::size_t i, bool& valid) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  valid = true;
  if (c < 0x80) return 1;
  std::size_t len;
  // These limits apply to the second byte only. They bar overlong forms after E0 and F0,
  // surrogates after ED and values above U+10FFFF after F4.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) len = 2;
  else if (c == 0xE0) { len = 3; lo = 0xA0; }
  else if (c >= 0xE1 && c <= 0xEC) len = 3;
  else if (c == 0xED) { len = 3; hi = 0x9F; }
  else if (c >= 0xEE && c <= 0xEF) len = 3;
  else if (c == 0xF0) { len = 4; lo = 0x90; }
  else if (c >= 0xF1 && c <= 0xF3) len = 4;
  else if (c == 0xF4) { len = 4; hi = 0x8F; }
  else { valid = false; return 1; }
  // For E2 82 41 the loop stops at 41 with two of three bytes taken. Those two become one U+FFFD,
  // and 41 is read afresh as a letter.
  std::size_t taken = 1;
  while (taken < len && i + taken < s.size()) {
    unsigned char next = byte(i + taken);
    unsigned char min = taken == 1 ? lo : 0x80, max = taken == 1 ? hi : 0xBF;
    if (next < min || next > max) break;
    ++taken;
  }
  valid = taken == len;
  return taken;
}
}  // namespace

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    bool valid;
    std::size_t len = utf8_sequence(bytes, i, valid);
    if (valid) out.append(bytes.substr(i, len));
    else out += "\xEF\xBF\xBD";
    i += len;
  }
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A percent sign without two hex digits after it stays as it is, so "%4" and "%zz" pass
    // through. Decoding happens once: "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string normalise_request_path(std::string_view uri_path) {
  // The slash is removed before decoding, so an encoded "%2F" at the end is kept. "/docs/" becomes
  // "docs", and "/" becomes empty and so "index.html".
  if (!uri_path.empty() && uri_path.back() == '/') uri_path.remove_suffix(1);
  std::string path = lossy_utf8(percent_decode(uri_path));
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

std::optional<std::string> resolve_asset_key(const AssetTable& table, std::string_view path) {
  const std::string p(path);
  // "about" is tried as "/about", "/about.html" and "/about/index.html", then "/index.html". An
  // unknown path thus gets the start page, and nullopt means that even this is absent.
  for (const std::string& candidate : {p, p + ".html", p + "/index.html", std::string("index.html")}) {
    std::string key = "/" + candidate;
    if (has_asset(table, key)) return key;
  }
  return std::nullopt;
}

std::string content_security_policy(std::string_view inline_script_hashes) {
  std::string scripts = "script-src 'self' 'wasm-unsafe-eval'";  // the mesher is WebAssembly
  // The hashes join script-src and must already be in the form the policy expects. Without them
  // inline scripts stay blocked.
  if (!inline_script_hashes.empty()) scripts += " " + std::string(inline_script_hashes);
  return "default-src 'self'; " + scripts +
         "; "
         // Styles cannot run code; the page, PixiJS and the PDF code set style
         // attributes and inline <style> elements that no build step could hash.
         "style-src 'self' 'unsafe-inline'; "
         "img-src 'self' blob: data:; font-src 'self' blob: data:; media-src 'self' blob: data:; "
         // blob: and data: for downloads, which the bridge reads back with fetch.
         "connect-src 'self' blob: data:; worker-src 'self' blob:; frame-src 'self' blob: data:; "
         "manifest-src 'self'; object-src 'none'; base-uri 'self'; form-action 'none'";
}

std::string content_type_for(std::string_view key) {
  // The size is written out, so adding a type means raising the number too, or the list does not
  // compile.
  static const std::array<std::pair<std::string_view, std::string_view>, 20> kTypes{{
      {"html", "text/html"},        {"htm", "text/html"},          {"js", "text/javascript"},
      {"mjs", "text/javascript"},   {"css", "text/css"},           {"json", "application/json"},
      {"map", "application/json"},  {"svg", "image/svg+xml"},      {"png", "image/png"},
      {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},        {"gif", "image/gif"},
      {"webp", "image/webp"},       {"ico", "image/x-icon"},       {"wasm", "application/wasm"},
      {"woff2", "font/woff2"},      {"txt", "text/plain"},         {"xml", "application/xml"},
      {"thmx", "application/xml"},  {"webmanifest", "application/manifest+json"},
  }};
  // Only the last path part is searched for a dot: "/v1.2/readme" has no extension and gets the
  // general binary type.
  std::size_t slash = key.rfind('/');
  std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string ext(name.substr(dot + 1));
  // Lower case makes "LOGO.PNG" match "png". The unsigned char matters because tolower is
  // undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& [e, type] : kTypes)
    if (e == ext) return std::string(type);
  return "application/octet-stream";
}

}  // namespace vandrel
