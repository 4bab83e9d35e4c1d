// SPDX-License-Identifier: MIT
#include "scenery.h"

#include <algorithm>
#include <cmath>

// Paints the parts of a night landscape straight onto the caller's Cairo context, so whatever is
// drawn later covers what came before. Stars, aurora, ridges, peaks and town windows take their
// variation from a random stream passed by reference; adding, removing or reordering draws changes
// the scenery that follows from the same stream. Shapes are built as paths or point lists in
// picture coordinates, with y growing downwards, so a smaller y is higher up.
bool inside(const box &b, double x, double y)
{
    return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
}

// Each box is grown by the margin on all four sides, and points exactly on the grown edge count as
// inside.
static bool inside_any(const std::vector<box> &boxes, double x, double y, double margin)
{
    for (const box &b : boxes)
        if (inside({b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin}, x, y))
            return true;
    return false;
}

void scatter_stars(cairo_t *cr, random_stream &rnd, const star_field &f)
{
    const rgb warm{255, 240, 214}, cool{206, 222, 255};
    for (int i = 0; i < f.count; ++i) {
        // All five random values are taken before the empty boxes are tested, so a skipped star
        // uses up as many as a drawn one, and changing those boxes leaves the other stars where
        // they were.
        double x = next_between(rnd, f.area.x0, f.area.x1);
        double y = next_between(rnd, f.area.y0, f.area.y1);
        double size = next_unit(rnd);
        double bright = next_between(rnd, 0.35, 1.0);
        rgb c = mix(cool, warm, next_unit(rnd));
        if (inside_any(f.empty, x, y, 3))
            continue;
        // Squaring size favours small stars: 0.5 gives a radius of 0.65, and 1 gives 1.25.
        double r = 0.45 + 0.8 * size * size;
        // Being the first branch, this also keeps large stars in dim boxes from getting a halo
        // that would spread over the text.
        if (inside_any(f.dim, x, y, 3)) {
            bright *= f.dim_alpha;
            r = std::min(r, 0.7);
        } else if (size > 0.93) {
            glow(cr, x, y, 6 + 4 * size, c, 0.16 * bright);
        }
        set_colour(cr, c, bright);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void draw_aurora(cairo_t *cr, random_stream &rnd, const box &area, double strength)
{
    const double p1 = next_between(rnd, 0, 6.28), p2 = next_between(rnd, 0, 6.28);
    const double p3 = next_between(rnd, 0, 6.28);
    const rgb curtain{46, 170, 150};
    const double mid = (area.y0 + area.y1) / 2, span = (area.y1 - area.y0) / 2;
    for (double x = area.x0; x < area.x1; x += 1) {
        double yc = mid + span * 0.45 * std::sin(x / 140 + p1) + span * 0.2 * std::sin(x / 53 + p2);
        double h = span * (0.55 + 0.25 * std::sin(x / 97 + p3));
        // The two brackets range over 0.1 to 1 and 0.2 to 1, so the alpha stays positive and never
        // exceeds strength.
        double a = strength * (0.55 + 0.45 * std::sin(x / 71 + p2 * 1.7)) * (0.6 + 0.4 * std::sin(x / 23 + p1));
        // The gradient is fixed in picture coordinates, and yc and h change with x, so each
        // one-pixel column needs its own pattern.
        cairo_pattern_t *p = cairo_pattern_create_linear(0, yc - h, 0, yc + 10);
        add_stop(p, 0, curtain, 0);
        add_stop(p, 0.85, curtain, a);
        add_stop(p, 1, curtain, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, x, yc - h, 1, h + 10);
        cairo_fill(cr);
        // The context holds its own reference to the pattern; this gives up only ours.
        cairo_pattern_destroy(p);
    }
}

void draw_moon(cairo_t *cr, double cx, double cy, double r, double glow_alpha)
{
    glow(cr, cx, cy, r * 3.2, {150, 160, 200}, glow_alpha);
    // The small inner circle sits up and to the left, which puts the highlight there, and it lies
    // wholly within the disc.
    cairo_pattern_t *p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
    add_stop(p, 0, {252, 248, 232});
    add_stop(p, 0.7, {232, 224, 200});
    add_stop(p, 1, {196, 188, 170});
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A few quiet seas on its face.
    const double seas[][3] = {{-0.3, -0.2, 0.28}, {0.25, 0.1, 0.22}, {-0.05, 0.38, 0.16}, {0.3, -0.35, 0.12}};
    // Offsets and radii are fractions of r. The first sea reaches furthest, about 0.64 r from the
    // centre, so none spills over the rim.
    for (const auto &s : seas) {
        set_colour(cr, {150, 146, 140}, 0.22);
        cairo_arc(cr, cx + s[0] * r, cy + s[1] * r, s[2] * r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void draw_ridge(cairo_t *cr, random_stream &rnd, const ridge &r)
{
    const double p1 = next_between(rnd, 0, 6.28), p2 = next_between(rnd, 0, 6.28);
    const double p3 = next_between(rnd, 0, 6.28);
    // The weights add up to 1, so the ridge strays at most ripple from base(x). Fill and rim light
    // both use this function and therefore follow the same line.
    auto height = [&](double x) {
        return r.base(x) + r.ripple * (0.5 * std::sin(x / 37 + p1) + 0.3 * std::sin(x / 13 + p2) +
                                       0.2 * std::sin(x / 5.3 + p3));
    };
    cairo_new_path(cr);
    cairo_move_to(cr, r.area.x0, r.area.y1);
    for (double x = r.area.x0; x <= r.area.x1; x += 1)
        cairo_line_to(cr, x, height(x));
    cairo_line_to(cr, r.area.x1, r.area.y1);
    cairo_close_path(cr);
    double top = r.area.y1;
    for (double x = r.area.x0; x <= r.area.x1; x += 4)
        top = std::min(top, height(x));
    fill_vertical(cr, top, r.area.y1, r.top, r.bottom);
    // Starts the rim with an empty path, so the first stroke holds nothing but its own segment.
    cairo_new_path(cr);
    // Rim light along the ridge, a short stroke at a time so that its
    // strength can follow x.
    cairo_set_line_width(cr, 1.2);
    for (double x = r.area.x0; x < r.area.x1; x += 1) {
        double a = r.rim_alpha(x);
        if (a <= 0)
            continue;
        set_colour(cr, r.rim, a);
        // Half the line width of 1.2 is 0.6, so shifting down by that much lays the light just
        // under the ridge line, not astride it.
        cairo_move_to(cr, x, height(x) + 0.6);
        cairo_line_to(cr, x + 1, height(x + 1) + 0.6);
        cairo_stroke(cr);
    }
}

// A slope from a to b with a few seeded bumps, as points along it.
static std::vector<std::pair<double, double>> rough_edge(random_stream &rnd, double ax, double ay, double bx,
                                                         double by, int steps, double roughness)
{
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        // The end points get no jitter, so edges that share a summit or foot meet exactly.
        double jitter = (i == 0 || i == steps) ? 0 : next_between(rnd, -roughness, roughness);
        pts.push_back({ax + (bx - ax) * t + jitter, ay + (by - ay) * t + jitter * 0.5});
    }
    return pts;
}

static void fill_polygon(cairo_t *cr, const std::vector<std::pair<double, double>> &pts, rgb c)
{
    cairo_new_path(cr);
    for (const auto &p : pts)
        cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
    set_colour(cr, c);
    cairo_fill(cr);
}

using polyline = std::vector<std::pair<double, double>>;

// The summit's snow, a ragged line down each face, kept inside the
// mountain's outline.
static void draw_snow_cap(cairo_t *cr, random_stream &rnd, const peak &p, double base, const polyline &outline,
                          const mountain_colours &c)
{
    const double height = base - p.top, t = c.snow;
    const double snow_line = p.top + height * t;
    // Going down by a share t of the height moves a straight face out by the same share of its
    // foot distance. With top 100, base 300, snow 0.3 and right 100, the snow line is at 160 and
    // the crease point 6.6 to the right at 168.
    const double crease_x = p.x + p.right * 0.22 * t, crease_y = snow_line + height * 0.04;
    cairo_save(cr);
    cairo_new_path(cr);
    for (const auto &pt : outline)
        cairo_line_to(cr, pt.first, pt.second);
    cairo_close_path(cr);
    // The snow's sides are straight but the mountain's are jagged, so without this clip snow could
    // show against the sky. The restore at the end lifts it.
    cairo_clip(cr);
    polyline lit{{p.x, p.top}, {p.x - p.left * t, snow_line}};
    for (int i = 1; i < 4; ++i) {
        const double u = i / 4.0;
        // Odd points hang below the snow line and even ones rise slightly above it, giving the
        // ragged hem; the random factor varies each by up to half.
        const double dip = (i % 2 ? height * 0.05 : -height * 0.02) * next_between(rnd, 0.5, 1);
        lit.push_back({p.x - p.left * t + (crease_x - p.x + p.left * t) * u, snow_line + dip});
    }
    lit.push_back({crease_x, crease_y});
    fill_polygon(cr, lit, c.snow_lit);
    fill_polygon(cr, {{p.x, p.top}, {p.x + p.right * t, snow_line}, {crease_x, crease_y}}, c.snow_shade);
    cairo_restore(cr);
}

static void draw_peak(cairo_t *cr, random_stream &rnd, const peak &p, double base, const mountain_colours &c)
{
    const double height = base - p.top;
    // These three edges are drawn from the stream in this order, before the snow, so swapping them
    // would reshape every later peak.
    const polyline left = rough_edge(rnd, p.x - p.left, base, p.x, p.top, 9, height * 0.03);
    const polyline right = rough_edge(rnd, p.x, p.top, p.x + p.right, base, 9, height * 0.03);
    // The crease between the faces runs from the summit down and a little
    // to the right.
    const polyline crease = rough_edge(rnd, p.x, p.top, p.x + p.right * 0.22, base, 6, height * 0.02);
    polyline lit(left), shade(right);
    // The left edge already ends at the summit, so the crease joins from its second point on. The
    // shaded face walks the same crease back up, stopping short of the summit it began with, so
    // both faces share one line.
    lit.insert(lit.end(), crease.begin() + 1, crease.end());
    shade.push_back({p.x + p.right * 0.22, base});
    shade.insert(shade.end(), crease.rbegin(), crease.rend() - 1);
    fill_polygon(cr, lit, c.lit);
    fill_polygon(cr, shade, c.shade);
    if (c.snow > 0) {
        polyline outline(left);
        outline.insert(outline.end(), right.begin(), right.end());
        draw_snow_cap(cr, rnd, p, base, outline, c);
    }
}

void draw_peaks(cairo_t *cr, random_stream &rnd, const std::vector<peak> &peaks, double base,
                const mountain_colours &c)
{
    for (const peak &p : peaks)
        draw_peak(cr, rnd, p, base, c);
}

static void draw_tower(cairo_t *cr, const tower &t, double ground, rgb body)
{
    cairo_new_path(cr);
    cairo_move_to(cr, t.x, ground);
    cairo_line_to(cr, t.x, t.top);
    cairo_line_to(cr, t.x - 2, t.top);
    cairo_line_to(cr, t.x + t.width / 2, t.top - t.roof);
    cairo_line_to(cr, t.x + t.width + 2, t.top);
    cairo_line_to(cr, t.x + t.width, t.top);
    cairo_line_to(cr, t.x + t.width, ground);
    cairo_close_path(cr);
    set_colour(cr, body);
    cairo_fill(cr);
    // A pennant pole on the tallest roofs.
    if (t.roof > 14) {
        set_colour(cr, body);
        cairo_set_line_width(cr, 1);
        // When the roof's middle falls on a whole number, the half pixel makes the one-pixel line
        // fill a single column instead of smearing over two.
        cairo_move_to(cr, t.x + t.width / 2 + 0.5, t.top - t.roof);
        cairo_line_to(cr, t.x + t.width / 2 + 0.5, t.top - t.roof - 7);
        cairo_stroke(cr);
    }
}

void draw_town(cairo_t *cr, random_stream &rnd, const town &t)
{
    // All the towers come before any window, so a tower that overlaps its neighbour cannot cover
    // lit lamps.
    for (const tower &w : t.towers)
        draw_tower(cr, w, t.ground, t.body);
    const rgb lamp{244, 196, 104};
    for (const tower &w : t.towers)
        for (double y = w.top + 6; y < t.ground - 6; y += 11)
            for (double x = w.x + 3; x + 3 < w.x + w.width - 2; x += 7) {
                // The stream is read first for every window place, blocked or not, but brightness
                // is drawn only for lit ones, so changing no_windows can alter the windows after
                // it.
                if (next_unit(rnd) > 0.3 || inside_any(t.no_windows, x, y, 6))
                    continue;
                glow(cr, x + 1, y + 2, 5, lamp, 0.18);
                set_colour(cr, lamp, next_between(rnd, 0.7, 1.0));
                cairo_rectangle(cr, x, y, 2, 3);
                cairo_fill(cr);
            }
}

void vignette(cairo_t *cr, double w, double h, double strength)
{
    // Untouched within 0.45 h of the centre, then darkening evenly with distance. At 640 by 480
    // the corners are 400 away, between radii 216 and 460.8, and get about three quarters of
    // strength.
    cairo_pattern_t *p = cairo_pattern_create_radial(w / 2, h / 2, h * 0.45, w / 2, h / 2, w * 0.72);
    add_stop(p, 0, {0, 0, 0}, 0);
    add_stop(p, 1, {0, 0, 0}, strength);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}
