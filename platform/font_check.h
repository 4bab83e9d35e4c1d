// SPDX-License-Identifier: MIT
// A look at a bitmap-font image before the graphics library grabs glyphs
// from it: its grabber trusts the image and crashes on a bad one.
#pragma once

// True only for an 8-bit PCX whose header and sizes are sane, whose
// run-length data decodes within its lines, whose palette gives index 255
// (the box separator) exactly as (255, 255, 0), and in which the grabber's
// own scan finds at least one glyph box, every box closed and clear inside.
// Reads the file itself; never crashes, whatever the file holds.
bool font_image_is_valid(const char *path);
