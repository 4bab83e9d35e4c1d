// SPDX-License-Identifier: MIT
// The DejaVu faces (fonts-dejavu-core), opened once through FreeType for
// Cairo's antialiased type on the pictures.
#pragma once

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

constexpr char sans_file[] = "DejaVuSans.ttf";
constexpr char sans_bold_file[] = "DejaVuSans-Bold.ttf";
constexpr char serif_bold_file[] = "DejaVuSerif-Bold.ttf";

// Where a face's file lives; throws when it is missing.
std::string dejavu_file(const char *name);

struct typefaces
{
    FT_Library library = nullptr;
    cairo_font_face_t *sans = nullptr;
    cairo_font_face_t *sans_bold = nullptr;
    cairo_font_face_t *serif_bold = nullptr;
};

typefaces open_typefaces();
void close_typefaces(typefaces &t);
