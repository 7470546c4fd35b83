#include "services/file_commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "framework/replace_file.h"
#include "framework/service.h"
#include "permissions/no_follow.h"
#include "services/dialog_request.h"

namespace vandrel::services {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail_at(std::string_view what, const fs::path& path, int error) {
  throw FileError(file_failure_text(what, path.string(), error));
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

// Runs one descriptor-based step on a checked path. A link that appeared on
// the way since the check, or a FIFO or device where a file belongs, is the
// page's refusal; any other error is reported as `what` failing.
template <typename Step>
auto on_checked_path(const std::string& page_path, const fs::path& path, std::string_view what, Step step) {
  try {
    return step();
  } catch (const permissions::NotRegularFile&) {
    throw FileError("not a regular file: " + page_path);
  } catch (const std::system_error& e) {
    if (permissions::is_link_on_the_way(e.code())) throw FileError(permissions::forbidden_path_message(page_path));
    fail_at(what, path, e.code().value());
  }
}

json read_bytes(const std::string& page_path, const fs::path& path) {
  std::vector<std::uint8_t> bytes = on_checked_path(page_path, path, "open file", [&] {
    permissions::Fd file = permissions::open_regular_no_follow(path, O_RDONLY);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) fail_at("read file", path, errno);
    if (static_cast<std::uint64_t>(info.st_size) > kMaxReadBytes) {
      throw FileError("file too large: " + page_path + " has " + std::to_string(info.st_size) +
                      " bytes; files above " + std::to_string(kMaxReadBytes) + " bytes (512 MiB) are not read");
    }
    // One spare byte, so that the read which meets the end needs no new
    // buffer (growing one would copy the whole file once more).
    std::vector<std::uint8_t> data(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
      if (filled == data.size()) data.resize(filled + 65536);  // the file grew since fstat
      const ssize_t n = ::read(file.get(), data.data() + filled, data.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail_at("read file", path, errno);
      if (n == 0) break;
      filled += static_cast<std::size_t>(n);
      if (filled > kMaxReadBytes) throw FileError("file too large: " + page_path);
    }
    data.resize(filled);
    return data;
  });
  // Binary JSON travels to the page as base64 text, not one number per byte.
  return json::binary(std::move(bytes));
}

// The target as it stands, checked before anything is written: a link there
// now was swapped in since the check and is the page's refusal, and only a
// regular file may be replaced. Answers whether one stands there.
bool target_exists(int folder, const std::string& name, const fs::path& path) {
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return false;
    throw std::system_error(errno, std::generic_category(), path.string());
  }
  if (S_ISLNK(info.st_mode)) throw std::system_error(ELOOP, std::generic_category(), path.string());
  if (!S_ISREG(info.st_mode)) throw permissions::NotRegularFile(path.string());
  return true;
}

json write_bytes(const Request& request, const permissions::FsScope& scope) {
  const WriteRequest write = decode_write(request);
  const fs::path path = allowed(scope, write.path);
  const bool append = option(write.options, "append", false);
  const bool create = option(write.options, "create", true);
  const bool create_new = option(write.options, "createNew", false);
  on_checked_path(write.path, path, "open file", [&] {
    try {
      if (append && !create_new) {
        permissions::Fd file = permissions::open_regular_no_follow(path, O_WRONLY | O_APPEND | (create ? O_CREAT : 0));
        return write_all(file.get(), *write.bytes);
      }
      // Written beside the target and renamed over it, or in place after the
      // room is taken, so the old file stays whole until the new one is: a
      // full disk or a kill part way used to leave a cut-off file where a
      // good one stood. The folder is the checked path's own, reached
      // without following a link.
      std::string name;
      permissions::Fd folder = permissions::open_parent_no_follow(path, name);
      const bool existing = target_exists(folder.get(), name, path);
      if (existing && create_new) fail_at("open file", path, EEXIST);
      if (!existing && !create && !create_new) fail_at("open file", path, ENOENT);
      replace_file_at(folder.get(), name, *write.bytes, create_new ? Publish::CreateNew : Publish::Replace);
    } catch (const FileStepError& e) {
      fail_at(e.step(), path, e.code().value());
    }
  });
  return nullptr;
}

json read_dir(const std::string& page_path, const fs::path& path) {
  return on_checked_path(page_path, path, "read directory", [&] {
    permissions::Fd lookup = permissions::open_directory_no_follow(path);
    // fdopendir needs a descriptor opened for reading; "." of the folder
    // already reached is that folder, whatever its name points to now.
    permissions::Fd readable(::openat(lookup.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!readable) fail_at("read directory", path, errno);
    DIR* dir = ::fdopendir(readable.get());
    if (!dir) fail_at("read directory", path, errno);
    readable.release();
    json entries = json::array();
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat target {}, link {};
      const bool followed = ::fstatat(::dirfd(dir), name.c_str(), &target, 0) == 0;
      const bool own = ::fstatat(::dirfd(dir), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0;
      entries.push_back({{"name", name},
                         {"isDirectory", followed && S_ISDIR(target.st_mode)},
                         {"isFile", followed && S_ISREG(target.st_mode)},
                         {"isSymlink", own && S_ISLNK(link.st_mode)}});
      errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error) fail_at("read directory", path, error);
    return entries;
  });
}

json make_dir(const Request& request, const std::string& page_path, const fs::path& path) {
  const json options = request.args.value("options", json::object());
  const bool recursive = option(options, "recursive", false);
  on_checked_path(page_path, path, "create directory", [&] {
    std::string name;
    permissions::Fd parent;
    if (recursive) {
      // Each missing folder is made inside the one reached before it.
      fs::path reached = "/";
      for (const fs::path& part : path.relative_path()) {
        if (part.empty()) continue;
        reached /= part;
        permissions::Fd above = permissions::open_parent_no_follow(reached, name);
        if (::mkdirat(above.get(), name.c_str(), 0777) != 0 && errno != EEXIST) fail_at("create directory", path, errno);
      }
      permissions::open_directory_no_follow(path);  // the last one is a folder, not a link or a file
      return 0;
    }
    parent = permissions::open_parent_no_follow(path, name);
    if (::mkdirat(parent.get(), name.c_str(), 0777) != 0) fail_at("create directory", path, errno);
    return 0;
  });
  return nullptr;
}

json exists(const std::string& page_path, const fs::path& path) {
  try {
    std::string name;
    permissions::Fd parent = permissions::open_parent_no_follow(path, name);
    struct stat info {};
    return ::fstatat(parent.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  } catch (const std::system_error& e) {
    if (permissions::is_link_on_the_way(e.code())) throw FileError(permissions::forbidden_path_message(page_path));
    return false;
  }
}

}  // namespace

Answer run_file_command(std::string_view command, const Request& request, const permissions::FsScope& scope) {
  try {
    if (command == "write_text_file" || command == "write_file") return {true, write_bytes(request, scope), {}};
    const bool known = command == "read_text_file" || command == "read_file" || command == "exists" ||
                       command == "read_dir" || command == "mkdir";
    if (!known) return {false, nullptr, command_not_found(request.command)};
    const std::string page_path = path_arg(request);
    const fs::path path = allowed(scope, page_path);
    if (command == "exists") return {true, exists(page_path, path), {}};
    if (command == "read_dir") return {true, read_dir(page_path, path), {}};
    if (command == "mkdir") return {true, make_dir(request, page_path, path), {}};
    return {true, read_bytes(page_path, path), {}};
  } catch (const std::exception& e) {
    return {false, nullptr, e.what()};
  }
}

}  // namespace vandrel::services
