// SPDX-License-Identifier: MIT
// kesmora_assets: writes the game's data files (pictures, fonts, the click
// and each language's text and sprite sheet) into a directory, or with
// --icons the desktop icons. Deterministic: every run writes the same bytes.
// A language's text that does not fit its place stops it, naming the line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "assets.h"
#include "file_formats.h"

constexpr int click_rate = 44100;

static void check_texts(const language_table &words, const bitmap_fonts &fonts)
{
    std::vector<std::string> complaints = check_language_texts(words, fonts);
    for (const std::string &c : check_picture_words(words))
        complaints.push_back(c);
    if (complaints.empty())
        return;
    std::string all;
    for (const std::string &c : complaints)
        all += "\n" + c;
    throw std::runtime_error(std::string("the ") + words.name + " texts do not fit:" + all);
}

static void write_language(const std::string &dir, const language_table &words, const typefaces &type,
                           const picture &game)
{
    std::filesystem::create_directories(dir + "/" + language_file(words, "grafika"));
    write_bmp(dir + "/" + language_file(words, sprite_sheet_file), draw_sprite_sheet(type, game, words));
    write_bytes(dir + "/" + language_file(words, text_file), game_text(words));
}

static void write_all(const std::string &dir)
{
    std::filesystem::create_directories(dir + "/grafika");
    std::filesystem::create_directories(dir + "/muz");
    const bitmap_fonts fonts = write_bitmap_fonts(dir + "/grafika");
    for (const language_table *words : languages())
        check_texts(*words, fonts);
    typefaces type = open_typefaces();
    const picture game = draw_game_picture();
    write_bmp(dir + "/grafika/kes_tlo.bmp", game);
    write_bmp(dir + "/grafika/kes_wstep.bmp", draw_title_picture());
    write_bmp(dir + "/grafika/kes_tlo1.bmp", draw_finale_picture(game));
    write_bmp(dir + "/grafika/kes_strzalka.bmp", draw_pointer());
    for (const language_table *words : languages())
        write_language(dir, *words, type, game);
    close_typefaces(type);
    write_wav(dir + "/muz/snd1.wav", synthesize_click(click_rate), click_rate);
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
