// The icon files of icons/, pulled in by the assembler; the paths come from
// the build (VANDREL_WINDOW_ICON_FILE, VANDREL_DEFAULT_ICON_FILE).
#include "context/embedded_assets.h"

#define VANDREL_STR2(x) #x
#define VANDREL_STR(x) VANDREL_STR2(x)

__asm__(".section .rodata\n.balign 16\n"
        "vandrel_window_icon_png:\n.incbin \"" VANDREL_STR(VANDREL_WINDOW_ICON_FILE) "\"\n"
        "vandrel_window_icon_png_end:\n"
        ".balign 16\n"
        "vandrel_default_icon_rgba:\n.incbin \"" VANDREL_STR(VANDREL_DEFAULT_ICON_FILE) "\"\n"
        "vandrel_default_icon_rgba_end:\n"
        ".previous\n");

extern "C" const std::uint8_t vandrel_window_icon_png[], vandrel_window_icon_png_end[];
extern "C" const std::uint8_t vandrel_default_icon_rgba[], vandrel_default_icon_rgba_end[];

namespace vandrel {

const std::span<const std::uint8_t> WINDOW_ICON_PNG(vandrel_window_icon_png, vandrel_window_icon_png_end);
const std::span<const std::uint8_t> DEFAULT_WINDOW_ICON_RGBA(vandrel_default_icon_rgba,
                                                             vandrel_default_icon_rgba_end);

}  // namespace vandrel
