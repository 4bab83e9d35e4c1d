// SPDX-License-Identifier: MIT
// kesmora_assets: writes the game's data files (pictures, fonts, the click
// and the text) into a directory, or with --icons the desktop icons.
// Deterministic: every run writes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "assets.h"
#include "file_formats.h"

constexpr int click_rate = 44100;

static void write_all(const std::string &dir)
{
    std::filesystem::create_directories(dir + "/grafika");
    std::filesystem::create_directories(dir + "/muz");
    typefaces type = open_typefaces();
    const picture game = draw_game_picture();
    write_bmp(dir + "/grafika/kes_tlo.bmp", game);
    write_bmp(dir + "/grafika/kes_wstep.bmp", draw_title_picture());
    write_bmp(dir + "/grafika/kes_tlo1.bmp", draw_finale_picture(game));
    write_bmp(dir + "/grafika/kes_abc.bmp", draw_sprite_sheet(type, game));
    write_bmp(dir + "/grafika/kes_strzalka.bmp", draw_pointer());
    close_typefaces(type);
    write_bitmap_fonts(dir + "/grafika");
    write_wav(dir + "/muz/snd1.wav", synthesize_click(click_rate), click_rate);
    write_bytes(dir + "/tekst.txt", game_text());
}

int main(int argc, char **argv)
{
    const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: %s [--icons] <output-dir>\n", argv[0]);
        return 2;
    }
    try {
        if (icons)
            write_icons(argv[2]);
        else
            write_all(argv[1]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kesmora_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
