// SPDX-License-Identifier: MIT
// The pictures, fonts and text the game reads, by their names in its folder.
#pragma once

constexpr char title_picture_file[] = "grafika/kes_wstep.bmp";
constexpr char game_background_file[] = "grafika/kes_tlo.bmp";
constexpr char finale_picture_file[] = "grafika/kes_tlo1.bmp";
constexpr char sprite_sheet_file[] = "grafika/kes_abc.bmp";
constexpr char pointer_file[] = "grafika/kes_strzalka.bmp";

constexpr char font_f12_file[] = "grafika/F12.pcx";
constexpr char font_f16_file[] = "grafika/F16.pcx";
constexpr char font_f18_file[] = "grafika/F18.pcx";

// The title's and rules page's lines.
constexpr char text_file[] = "tekst.txt";
