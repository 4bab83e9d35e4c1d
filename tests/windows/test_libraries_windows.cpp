// SPDX-License-Identifier: MIT
// The libraries the Windows game links, as the dependency stage built them:
// the static Allegro core draws text into memory, libvorbisfile is the
// version asked for, and OpenAL32.dll beside the program answers.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <AL/alc.h>
#include <vorbis/codec.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

TEST(Libraries, AllegroDrawsTextIntoMemory)
{
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, std::atexit), 0);
    EXPECT_NE(std::string(allegro_id).find("4.4.3"), std::string::npos) << allegro_id;
    set_color_depth(16);
    BITMAP *b = create_bitmap(64, 16);
    ASSERT_NE(b, nullptr);
    clear_to_color(b, makecol(0, 0, 0));
    const int white = makecol(255, 255, 255);
    textout_ex(b, font, "Kesmora", 0, 0, white, -1);
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            lit += getpixel(b, x, y) == white;
    // Seven glyphs of the 8 x 8 built-in font: some pixels each, never all.
    EXPECT_GT(lit, 40);
    EXPECT_LT(lit, 7 * 64);
    // Nothing past the text's own width.
    for (int y = 0; y < 16; ++y)
        for (int x = text_length(font, "Kesmora"); x < 64; ++x)
            ASSERT_NE(getpixel(b, x, y), white) << x << "," << y;
    destroy_bitmap(b);
    allegro_exit();
}

TEST(Libraries, VorbisAndOpenAlAreTheVersionsBuilt)
{
    EXPECT_NE(std::string(vorbis_version_string()).find("1.3.7"), std::string::npos) << vorbis_version_string();
    ALCint major = 0, minor = 0;
    alcGetIntegerv(nullptr, ALC_MAJOR_VERSION, 1, &major);
    alcGetIntegerv(nullptr, ALC_MINOR_VERSION, 1, &minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 1);
    const char *extensions = alcGetString(nullptr, ALC_EXTENSIONS);
    ASSERT_NE(extensions, nullptr);
    EXPECT_NE(std::string(extensions).find("ALC_ENUMERATE_ALL_EXT"), std::string::npos);
}
