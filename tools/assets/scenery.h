// SPDX-License-Identifier: MIT
// Pieces of the night landscape shared by the pictures.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

#include "art.h"

struct box
{
    double x0, y0, x1, y1;
};

bool inside(const box &b, double x, double y);

// Stars over an area: faint inside the dim boxes (where text is printed),
// none inside the empty ones.
struct star_field
{
    box area;
    int count;
    std::vector<box> dim;
    std::vector<box> empty;
    double dim_alpha;  // the brightest a star may be inside a dim box
};
void scatter_stars(cairo_t *cr, random_stream &rnd, const star_field &f);

// Soft teal curtains of light across the sky.
void draw_aurora(cairo_t *cr, random_stream &rnd, const box &area, double strength);

void draw_moon(cairo_t *cr, double cx, double cy, double r, double glow_alpha);

// A mountain range: the ridge height at x is base(x) plus seeded ripples;
// filled down to the bottom of the area with a vertical gradient, and lit
// along its ridge (where rim_alpha(x) > 0).
struct ridge
{
    box area;
    std::function<double(double)> base;
    double ripple;
    rgb top, bottom;
    rgb rim;
    std::function<double(double)> rim_alpha;
};
void draw_ridge(cairo_t *cr, random_stream &rnd, const ridge &r);

// Faceted mountains: each peak lit on its left face and shaded on its right,
// with an optional cap of snow; drawn in the order given (far ones first).
struct peak
{
    double x, top, left, right;  // summit, and how far each foot lies from it
};
struct mountain_colours
{
    rgb lit, shade;
    rgb snow_lit, snow_shade;
    double snow;  // share of each peak's height under snow; 0 for none
};
void draw_peaks(cairo_t *cr, random_stream &rnd, const std::vector<peak> &peaks, double base,
                const mountain_colours &c);

// A hill town: towers with pointed roofs and a few lit windows.
struct tower
{
    double x, width, top, roof;
};
struct town
{
    std::vector<tower> towers;
    double ground;
    rgb body;
    std::vector<box> no_windows;  // lit windows stay out of these
};
void draw_town(cairo_t *cr, random_stream &rnd, const town &t);

// Darkens the picture towards its edges.
void vignette(cairo_t *cr, double w, double h, double strength);
