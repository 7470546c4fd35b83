// Build step: compresses every file below a page directory with Brotli into
// one blob and writes a C++ source holding the sorted key table that points
// into it (the blob is pulled in with .incbin, so no giant array literal has
// to be compiled).
//
//   embed_assets <page dir> <out.cpp> <out.bin>
#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct Entry {
  std::string key;
  std::size_t offset = 0;
  std::size_t compressed = 0;
  std::size_t size = 0;
  std::string inline_hashes;
};

std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> brotli(const std::vector<std::uint8_t>& data) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  std::vector<std::uint8_t> out(size);
  static const std::uint8_t empty = 0;
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                             data.empty() ? &empty : data.data(), &size, out.data()))
    throw std::runtime_error("brotli compression failed");
  out.resize(size);
  return out;
}

// A C string literal that survives any byte in a key.
std::string c_literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      out += char(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The bodies of the inline <script> elements of an HTML file (those without
// a src attribute), byte for byte as the browser hashes them.
std::vector<std::string> inline_scripts(const std::vector<std::uint8_t>& data) {
  const std::string html(data.begin(), data.end());
  const std::string folded = lower(html);
  std::vector<std::string> scripts;
  for (std::size_t at = folded.find("<script"); at != std::string::npos; at = folded.find("<script", at)) {
    const std::size_t open_end = folded.find('>', at);
    if (open_end == std::string::npos) break;
    const std::string tag = folded.substr(at, open_end - at);
    const std::size_t close = folded.find("</script", open_end);
    if (close == std::string::npos) break;
    const bool external = tag.find(" src=") != std::string::npos || tag.find("\tsrc=") != std::string::npos ||
                          tag.find("\nsrc=") != std::string::npos;
    if (!external) scripts.push_back(html.substr(open_end + 1, close - open_end - 1));
    at = close;
  }
  return scripts;
}

std::string script_hash(const std::vector<std::uint8_t>& data) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, data.data(), data.size());
  std::uint8_t digest[32];
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  gchar* b64 = g_base64_encode(digest, len);
  std::string out = "'sha256-" + std::string(b64) + "'";
  g_free(b64);
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: embed_assets <page dir> <out.cpp> <out.bin>\n";
    return 2;
  }
  try {
    const fs::path root = argv[1];
    std::vector<fs::path> files;
    if (fs::is_directory(root))
      for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file()) files.push_back(item.path());

    std::vector<Entry> entries;
    std::vector<std::string> hashes;
    std::ofstream blob(argv[3], std::ios::binary | std::ios::trunc);
    std::size_t offset = 0;
    for (const fs::path& file : files) {
      const std::vector<std::uint8_t> data = read_file(file);
      const std::vector<std::uint8_t> packed = brotli(data);
      std::string key = "/" + fs::relative(file, root).generic_string();
      if (key.starts_with("/assets/") && key.ends_with(".js")) hashes.push_back(script_hash(data));
      std::string inline_hashes;
      if (const std::string ext = lower(file.extension().string()); ext == ".html" || ext == ".htm") {
        for (const std::string& script : inline_scripts(data)) {
          if (!inline_hashes.empty()) inline_hashes += ' ';
          inline_hashes += script_hash({script.begin(), script.end()});
        }
      }
      blob.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
      entries.push_back({std::move(key), offset, packed.size(), data.size(), std::move(inline_hashes)});
      offset += packed.size();
    }
    blob.close();
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::sort(hashes.begin(), hashes.end());

    std::ofstream out(argv[2], std::ios::trunc);
    out << "// Generated by embed_assets from " << root.string() << "; do not edit.\n"
        << "#include <cstdint>\n#include \"context/embedded_assets.h\"\n\n"
        << "__asm__(\".section .rodata\\n.balign 16\\nvandrel_asset_blob:\\n.incbin \\\"" << fs::absolute(argv[3]).string() << "\\\"\\n.byte 0\\n.previous\\n\");\n"
        << "extern \"C\" const std::uint8_t vandrel_asset_blob[];\n\n"
        << "namespace vandrel {\nnamespace {\nconst AssetEntry kEntries[] = {\n";
    for (const Entry& e : entries)
      out << "    {std::string_view(" << c_literal(e.key) << ", " << e.key.size() << "), {vandrel_asset_blob + "
          << e.offset << ", " << e.compressed << "}, " << e.size << ", " << c_literal(e.inline_hashes) << "},\n";
    if (entries.empty()) out << "    {},\n";
    out << "};\nconst std::string_view kScriptHashes[] = {\n";
    for (const std::string& h : hashes) out << "    " << c_literal(h) << ",\n";
    if (hashes.empty()) out << "    {},\n";
    out << "};\n}  // namespace\n\nconst AssetTable EMBEDDED_ASSETS{std::span(kEntries, " << entries.size()
        << "), std::span(kScriptHashes, " << hashes.size() << ")};\n\n}  // namespace vandrel\n";
    if (!out) throw std::runtime_error("cannot write the table");
  } catch (const std::exception& e) {
    std::cerr << "embed_assets: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
