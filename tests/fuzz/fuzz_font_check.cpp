// SPDX-License-Identifier: MIT
// font_image_is_valid on any bytes; whatever it accepts goes on to the
// graphics library's grabber, which must then load it without harm.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_files.h"
#include "platform/font_check.h"

namespace {

constexpr int game_colour_depth = 16;
constexpr char font_path[] = "font.pcx";

void start_library_once()
{
    static bool started = false;
    if (started)
        return;
    // No display: the grabber only needs memory bitmaps.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "install_allegro failed\n");
        std::abort();
    }
    set_color_depth(game_colour_depth);
    started = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::enter_private_dir();
    start_library_once();
    fuzz::write_file(font_path, data, size);
    if (!font_image_is_valid(font_path))
        return 0;
    FONT *font = load_font(font_path, nullptr, nullptr);
    if (!font || text_height(font) <= 0) {
        std::fprintf(stderr, "an accepted font image did not load\n");
        std::abort();
    }
    destroy_font(font);
    return 0;
}
