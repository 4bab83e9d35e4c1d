// A look at a picture file before the graphics library loads it: its BMP
// loader reads past the end of a cut-short file as if the rest were there.
#pragma once

// True when the file is a BMP whose header is sane and whose pixel data is
// all there, as long as the header says it is. Reads only the headers and
// the file's length.
bool picture_file_is_whole(const char *path);
