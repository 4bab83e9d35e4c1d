// SPDX-License-Identifier: MIT
// A look at a picture file before the graphics library loads it: its BMP
// loader trusts the file, reading past the end of a cut-short one as if the
// rest were there and writing run-length data wherever it points.
#pragma once

struct picture_size
{
    int width = 0, height = 0;
};

// True when the file is a regular file holding a BMP whose header is sane,
// whose palette fits the loader's 256 entries, whose pixel data is all
// there as long as the header says, and whose run-length data, if any,
// stays inside the picture and comes to its end. `size` gets the picture's
// width and height, so that a use can refuse it before anything is made.
bool picture_file_is_whole(const char *path, picture_size &size);
