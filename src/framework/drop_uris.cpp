/*
 * Turns dropped URIs into local paths, keeping their order.
 */
#include "framework/drop_uris.h"

#include <glib.h>

namespace vandrel {

std::vector<std::filesystem::path> local_paths_from_uris(const std::vector<std::string>& uris) {
  std::vector<std::filesystem::path> paths;
  for (const std::string& uri : uris) {
    g_autofree char* host = nullptr;
    g_autofree char* file = g_filename_from_uri(uri.c_str(), &host, nullptr);
    const bool local = host == nullptr || g_ascii_strcasecmp(host, "localhost") == 0;
    if (file && local) paths.emplace_back(file);
  }
  return paths;
}

}  // namespace vandrel
