// SPDX-License-Identifier: MIT
#include "typefaces.h"

#include <fstream>
#include <stdexcept>

// Loads the DejaVu fonts from their fixed system directory through FreeType and wraps them as
// Cairo faces, all hanging on one library handle that must outlive them.
std::string dejavu_file(const char *name)
{
    std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + name;
    // The temporary stream only tests that the file opens, so a missing font is reported with its
    // package.
    if (!std::ifstream(path))
        throw std::runtime_error("cannot open the font " + path + " (package fonts-dejavu-core)");
    return path;
}

static cairo_font_face_t *open_face(FT_Library library, const char *name)
{
    std::string path = dejavu_file(name);
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot read the font " + path);
    // Cairo does not own the FT_Face; it lives until close_typefaces shuts the library down.
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

typefaces open_typefaces()
{
    typefaces t;
    if (FT_Init_FreeType(&t.library) != 0)
        throw std::runtime_error("cannot start FreeType");
    t.sans = open_face(t.library, sans_file);
    t.sans_bold = open_face(t.library, sans_bold_file);
    t.serif_bold = open_face(t.library, serif_bold_file);
    return t;
}

void close_typefaces(typefaces &t)
{
    for (cairo_font_face_t *f : {t.sans, t.sans_bold, t.serif_bold})
        cairo_font_face_destroy(f);
    // Cairo caches scaled fonts past the last reference; drop them before
    // FreeType (and every face with it) goes away.
    cairo_debug_reset_static_data();
    FT_Done_FreeType(t.library);
    // Leaves no dangling handles in the caller's struct.
    t = {};
}
