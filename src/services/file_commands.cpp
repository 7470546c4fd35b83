#include "services/file_commands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "framework/service.h"
#include "services/dialog_request.h"

namespace vandrel::services {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string os_error(int error) { return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")"; }

[[noreturn]] void fail_at(std::string_view what, const fs::path& path, int error) {
  throw FileError("failed to " + std::string(what) + " at path: " + path.string() + " with error: " + os_error(error));
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// A write carries the bytes as the raw body, the path and options in headers.
struct WriteRequest {
  std::string path;
  json options = json::object();
  const std::vector<std::uint8_t>* bytes = nullptr;
};

WriteRequest decode_write(const Request& request) {
  const auto header = [&](const char* name) -> const std::string* {
    auto it = request.headers.find(name);
    return it == request.headers.end() ? nullptr : &it->second;
  };
  const auto missing = [&](const char* key) {
    return InvalidArgs("invalid args `" + std::string(key) + "` for command `" + request.command + "`: command " +
                       request.command + " missing required key " + key);
  };
  if (!request.body) throw missing("data");
  const std::string* path = header("path");
  if (!path) throw missing("path");
  WriteRequest write{percent_decode(*path), json::object(), &*request.body};
  if (const std::string* options = header("options"); options && !options->empty()) {
    write.options = json::parse(*options, nullptr, false);
    if (!write.options.is_object() && !write.options.is_null()) {
      throw InvalidArgs("invalid args `options` for command `" + request.command + "`: expected a map as JSON text");
    }
  }
  return write;
}

std::string path_arg(const Request& request) {
  if (!request.args.is_object() || !request.args.contains("path")) {
    throw InvalidArgs("invalid args `path` for command `" + request.command + "`: command " + request.command +
                      " missing required key path");
  }
  const json& path = request.args.at("path");
  if (!path.is_string()) {
    throw InvalidArgs("invalid args `path` for command `" + request.command + "`: expected a string");
  }
  return path.get<std::string>();
}

bool option(const json& options, const char* key, bool fallback) {
  if (!options.is_object()) return fallback;
  auto it = options.find(key);
  return it != options.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

fs::path allowed(const permissions::FsScope& scope, const std::string& path) {
  auto checked = scope.check(path);
  if (auto* refusal = std::get_if<std::string>(&checked)) throw FileError(*refusal);
  return std::get<fs::path>(checked);
}

json read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail_at("open file", path, errno);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) fail_at("read file", path, errno);
  json out = json::array();
  out.get_ref<json::array_t&>().reserve(bytes.size());
  for (char c : bytes) out.push_back(static_cast<unsigned char>(c));
  return out;
}

json write_bytes(const Request& request, const permissions::FsScope& scope) {
  const WriteRequest write = decode_write(request);
  const fs::path path = allowed(scope, write.path);
  const bool append = option(write.options, "append", false);
  const bool create = option(write.options, "create", true);
  const bool create_new = option(write.options, "createNew", false);
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (create_new && exists) fail_at("create file", path, EEXIST);
  if (!create && !create_new && !exists) fail_at("open file", path, ENOENT);
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out) fail_at("open file", path, errno);
  out.write(reinterpret_cast<const char*>(write.bytes->data()), static_cast<std::streamsize>(write.bytes->size()));
  out.close();
  if (!out) fail_at("write file", path, errno ? errno : EIO);
  return nullptr;
}

json read_dir(const fs::path& path) {
  std::error_code ec;
  json entries = json::array();
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind_ec;
    const fs::file_status link = it->symlink_status(kind_ec);
    entries.push_back({{"name", it->path().filename().string()},
                       {"isDirectory", it->is_directory(kind_ec)},
                       {"isFile", it->is_regular_file(kind_ec)},
                       {"isSymlink", fs::is_symlink(link)}});
  }
  if (ec) fail_at("read directory", path, ec.value());
  return entries;
}

json make_dir(const Request& request, const fs::path& path) {
  const json options = request.args.value("options", json::object());
  std::error_code ec;
  if (option(options, "recursive", false)) {
    fs::create_directories(path, ec);
  } else if (!fs::create_directory(path, ec) && !ec) {
    ec = std::make_error_code(std::errc::file_exists);
  }
  if (ec) fail_at("create directory", path, ec.value());
  return nullptr;
}

}  // namespace

Answer run_file_command(std::string_view command, const Request& request, const permissions::FsScope& scope) {
  try {
    if (command == "write_text_file" || command == "write_file") return {true, write_bytes(request, scope), {}};
    if (command == "read_text_file" || command == "read_file") {
      return {true, read_bytes(allowed(scope, path_arg(request))), {}};
    }
    if (command == "exists") {
      std::error_code ec;
      return {true, fs::exists(allowed(scope, path_arg(request)), ec), {}};
    }
    if (command == "read_dir") return {true, read_dir(allowed(scope, path_arg(request))), {}};
    if (command == "mkdir") return {true, make_dir(request, allowed(scope, path_arg(request))), {}};
    return {false, nullptr, command_not_found(request.command)};
  } catch (const std::exception& e) {
    return {false, nullptr, e.what()};
  }
}

}  // namespace vandrel::services
