// A look into the shipping page for the host's end-to-end scripts, which
// have no test handle there: the script drops a JavaScript expression into
// <dir>/probe.js, the host evaluates it in the page and leaves its JSON text
// in <dir>/probe.out. Input still comes from xdotool, like a user's. The
// page's own script dialogs (alert, confirm, prompt that WebKitGTK shows
// itself) are written to standard error as "page dialog: <kind> <message>".
#pragma once

#include <filesystem>

namespace vandrel::testing {

// Call before the application starts; serves from the main loop.
void start_page_probe(const std::filesystem::path& dir);

}  // namespace vandrel::testing
