// What a drop onto the window names: the text/uri-list of the drag.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vandrel {

// Local paths of the file:// entries of a text/uri-list. Entries of another
// scheme, and file:// addresses naming a host other than "localhost", are
// skipped: they are no file of this machine.
std::vector<std::filesystem::path> local_paths_from_uris(const std::vector<std::string>& uris);

}  // namespace vandrel
