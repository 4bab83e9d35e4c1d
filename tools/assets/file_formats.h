// SPDX-License-Identifier: MIT
// The file formats the game reads, written byte for byte.
#pragma once

#include <string>
#include <vector>

#include "raster.h"

// Uncompressed 24-bit BMP.
void write_bmp(const std::string &path, const picture &p);

// An 8-bit paletted image: one palette index a pixel.
struct indexed_picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> index;  // rows top to bottom
    rgb palette[256] = {};
};

// Version 5 PCX, run-length encoded, with the 256-colour palette at its end.
void write_pcx(const std::string &path, const indexed_picture &p);

// PCM WAV, 16-bit mono.
void write_wav(const std::string &path, const std::vector<short> &samples, int rate);

// Writes bytes exactly as given (no line-end translation).
void write_bytes(const std::string &path, const std::string &bytes);
