// tilegen LIBDIR: draws the tile sheets of the three graphics modes and writes the pref
// file that maps every terrain, object kind, flavor and monster race onto them.
//
// It reads the data files of LIBDIR/edit/jp (terrain, object, flavor, monster, p_class),
// gives every record a tile chosen by its class (terrain code, object tval, monster
// symbol) and its data-file color, and writes
//   LIBDIR/xtra/graf/8X8.BMP                      8x8 tiles (no mask)
//   LIBDIR/xtra/graf/16X16.BMP, mask.bmp          16x16 tiles and their mask
//   LIBDIR/xtra/graf/32x32.bmp, mask32.bmp        32x32 tiles and their mask
//   LIBDIR/pref/graf.prf                          the F:, K:, L:, R: and S: lines
// All three sheets share one layout, so graf.prf needs no per-mode blocks except for the
// bolt glyphs of the 32x32 mode. Every picture is drawn here from simple shapes; nothing
// is read from outside the project. Run it again whenever those data files change.
//
// Layout rules the game relies on:
// - tile (0,0) is plain black (the underlay of cells without a terrain glyph);
// - a terrain whose grids are shaded by light takes four tiles in a row: the torch-lit
//   picture for the 32x32 mode, the plain picture (the one graf.prf names), the dark
//   picture, and the torch-lit picture for the 16x16 mode;
// - each bolt color has its horizontal, vertical, "/" and "\" pictures side by side;
// - foreground tiles are black where transparent, and the masks are black where the
//   foreground is opaque and white elsewhere.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- colors

struct RGB {
    int r = 0, g = 0, b = 0;
};

// Orders colors by red, then green, then blue. The color maps in write_sheet use RGB as their key,
// so this must stay a strict ordering that agrees with operator==. It also fixes the order in
// which build_palette receives the colors.
bool operator<(const RGB &a, const RGB &b) {
    return a.r != b.r ? a.r < b.r : a.g != b.g ? a.g < b.g : a.b < b.b;
}
bool operator==(const RGB &a, const RGB &b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Rounds to the nearest integer first and limits the result afterwards, so callers may pass
// factors that leave the byte range. For example, scale({200, 100, 50}, 1.5) computes 300, 150 and
// 75 and gives {255, 150, 75}.
int clamp255(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// Blends each channel on its own: t = 0 gives a, t = 1 gives b. For example, mixing {255, 128, 0}
// a quarter of the way to white gives green 128 + 127 x 0.25 = 159.75, rounded to 160, and blue
// 64.
RGB mix(RGB a, RGB b, double t) {
    return {clamp255(a.r + (b.r - a.r) * t), clamp255(a.g + (b.g - a.g) * t), clamp255(a.b + (b.b - a.b) * t)};
}
// A factor above 1 brightens until a channel reaches 255, which can shift the hue. Black stays
// black under every factor, so a picture that must lighten black has to use mix instead.
RGB scale(RGB a, double f) { return {clamp255(a.r * f), clamp255(a.g * f), clamp255(a.b * f)}; }

// The sixteen base colors (the same values as the V: lines of pref.prf).
const RGB base_colors[16] = {{0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {255, 128, 0},
                             {192, 0, 0},     {0, 128, 64},    {0, 64, 255},    {128, 64, 0},
                             {96, 96, 96},    {192, 192, 192}, {255, 0, 255},   {255, 255, 0},
                             {255, 64, 64},   {0, 255, 0},     {0, 255, 255},   {192, 128, 64}};

// A data-file attribute (color + 16 x shade) as an RGB value, with the shades of pref.prf.
RGB attr_rgb(int attr) {
    // The low four bits pick the base color and the next three bits the shade; higher bits are
    // ignored. For example, attribute 36 is 4 + 2 x 16: color 4 is {192, 0, 0}, shade 2 scales it
    // by 0.60, and the result is {115, 0, 0}.
    RGB c = base_colors[attr & 15];
    switch ((attr >> 4) & 7) {
    case 1: return scale(c, 0.80);
    case 2: return scale(c, 0.60);
    case 3: return scale(c, 0.40);
    case 4: return mix(c, {255, 255, 255}, 0.25);
    case 5: return mix(c, {255, 255, 255}, 0.50);
    case 6: return mix(c, {255, 224, 96}, 0.30);
    case 7: return mix(c, {96, 160, 255}, 0.30);
    default: return c;
    }
}

// Colors that read well as a body: black and the darkest grays are lifted a little.
RGB body_rgb(int attr) {
    RGB c = attr_rgb(attr);
    // The limit is on the sum of the channels. Pure black becomes {49, 42, 63}. Attribute 56
    // (color 8, shade 3) gives {38, 38, 38}, whose sum 114 is below 120, so it is lifted to {60,
    // 53, 74}. Plain color 8 has the sum 288 and stays as it is.
    if (c.r + c.g + c.b < 120) c = mix(c, {70, 60, 90}, 0.7);
    return c;
}

int color_letter_value(char c) {
    // The position of a letter in this string is the index of its color in base_colors, so both
    // must keep the same order. Case matters: 'r' is 4 and 'R' is 12.
    static const char letters[] = "dwsorgbuDWvyRGBU";
    const char *p = std::strchr(letters, c);
    // strchr also finds the terminating zero of the string, so without the test of c a zero
    // character would return 16, which is no valid color. Unknown letters return -1 and the caller
    // picks a default.
    return (p && c) ? static_cast<int>(p - letters) : -1;
}

// ---------------------------------------------------------------- the 5x7 font

// One hand-drawn 5x7 glyph per printable character, '#' set.
struct FontGlyph {
    char ch;
    // Rows run from top to bottom. Tile::text reads five characters of each of the seven rows
    // without checking their length, so a new glyph must fill in every row completely.
    const char *rows[7];
};

const FontGlyph font_glyphs[] = {
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'"', {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {',', {".....", ".....", ".....", ".....", "..##.", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {';', {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#..."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'@', {".###.", "#...#", "....#", ".##.#", "#.#.#", "#.#.#", ".###."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
    {'\\', {".....", "#....", ".#...", "..#..", "...#.", "....#", "....."}},
    {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
    {'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'`', {".#...", "..#..", "...#.", ".....", ".....", ".....", "....."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {'q', {".....", ".....", ".##.#", "#..##", ".####", "....#", "....#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".###.", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
    {'{', {"...##", "..#..", "..#..", ".#...", "..#..", "..#..", "...##"}},
    {'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'}', {"##...", "..#..", "..#..", "...#.", "..#..", "..#..", "##..."}},
    {'~', {".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."}},
};

const FontGlyph *find_glyph(char c) {
    // A linear search is enough for a table of this size. The blank has no entry, and neither has
    // any character outside ASCII; for those the result is null and Tile::text draws nothing.
    for (const FontGlyph &g : font_glyphs)
        if (g.ch == c) return &g;
    return nullptr;
}

// ---------------------------------------------------------------- one tile's pixels

struct Pixel {
    RGB c;
    // False means that nothing has been painted here. The flag, not the color, decides
    // transparency, so a foreground picture can contain black pixels that are still opaque in the
    // mask.
    bool on = false;
};

// A square of n x n pixels being drawn. Shapes are given in tile units (0..1, y down)
// and are sampled 4 x 4 per pixel: a pixel more than half covered takes the color, and a
// partly covered pixel over an opaque one blends into it.
struct Tile {
    int n;
    std::vector<Pixel> px;
    // A new tile starts with every pixel off. Terrain pictures therefore normally begin with a
    // fill, while foreground pictures leave the background untouched.
    explicit Tile(int size) : n(size), px(static_cast<size_t>(size * size)) {}
    // There is no range check: x and y must both lie in 0 to n - 1. cover limits its loops and
    // text tests each pixel before coming here.
    Pixel &at(int x, int y) { return px[static_cast<size_t>(y * n + x)]; }

    // Common core of the shape functions. The caller passes a bounding box in tile units and a
    // test that says whether a point is inside. The box only limits the work; the test alone
    // decides the shape, so a box that is too small cuts the shape off, while one that is too
    // large merely costs time.
    template <class Inside> void cover(double x0, double y0, double x1, double y1, RGB c, Inside inside) {
        // The box is cut to the tile, so shapes may reach past the edge. Some pictures rely on
        // this: the points of a poly can have a negative y, and large beasts have heads that go
        // slightly beyond x = 1.
        int ix0 = std::max(0, static_cast<int>(std::floor(x0 * n)));
        int iy0 = std::max(0, static_cast<int>(std::floor(y0 * n)));
        int ix1 = std::min(n - 1, static_cast<int>(std::ceil(x1 * n)));
        int iy1 = std::min(n - 1, static_cast<int>(std::ceil(y1 * n)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                int hits = 0;
                // The sixteen sample points lie at 1/8, 3/8, 5/8 and 7/8 of the pixel in both
                // directions, then are divided by n to return to tile units. No sample falls on a
                // pixel border.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside((x + (sx + 0.5) / 4.0) / n, (y + (sy + 0.5) / 4.0) / n)) ++hits;
                if (!hits) continue;
                Pixel &p = at(x, y);
                // Eight of the sixteen samples are enough for a pixel to be switched on. Over an
                // opaque pixel a partial cover is blended, so 12 hits give three quarters of the
                // new color. Over an empty pixel there is nothing to blend with, so it takes the
                // full color.
                if (hits >= 8) {
                    p.c = p.on && hits < 16 ? mix(p.c, c, hits / 16.0) : c;
                    p.on = true;
                } else if (p.on) {
                    // With fewer than eight hits a pixel that is off stays off. This keeps the
                    // silhouette of foreground pictures hard, as the mask has only one bit per
                    // pixel, while edges inside a picture are still smoothed.
                    p.c = mix(p.c, c, hits / 16.0);
                }
            }
    }
    void rect(double x0, double y0, double x1, double y1, RGB c) {
        // The right and bottom borders are excluded, so two rectangles that share an edge never
        // both claim the same sample.
        cover(x0, y0, x1, y1, c, [&](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
    }
    void ellipse(double cx, double cy, double rx, double ry, RGB c) {
        cover(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](double x, double y) {
            // Distances are divided by the radii, which turns the ellipse into a unit circle. Both
            // radii must therefore be greater than zero.
            double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        });
    }
    void circle(double cx, double cy, double r, RGB c) { ellipse(cx, cy, r, r, c); }
    // r is the outer radius and the width w is measured inward: r = 0.36 with w = 0.07 covers
    // distances 0.29 to 0.36. Unlike line, this sets no minimum width, so a very thin ring can
    // fall below the eight-sample limit at small sizes.
    void ring(double cx, double cy, double r, double w, RGB c) {
        cover(cx - r, cy - r, cx + r, cy + r, c, [&](double x, double y) {
            double d = std::hypot(x - cx, y - cy);
            return d <= r && d >= r - w;
        });
    }
    void poly(const std::vector<std::pair<double, double>> &pts, RGB c) {
        // The box starts inverted, with its minimum at 1 and its maximum at 0, and each point
        // widens it. An empty list leaves it inverted and draws nothing.
        double x0 = 1, y0 = 1, x1 = 0, y1 = 0;
        for (auto [x, y] : pts) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        cover(x0, y0, x1, y1, c, [&](double x, double y) {
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                auto [xi, yi] = pts[i];
                auto [xj, yj] = pts[j];
                // Even-odd rule: each edge crossed by a ray from the point toward larger x flips
                // the result, so the direction in which the points are listed does not matter. The
                // first condition is true only when the two ends differ in y, and it must stay in
                // front because it protects the division by yj - yi.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
        });
    }
    // A stroke of width w with round ends; at least one pixel wide at any size.
    void line(double ax, double ay, double bx, double by, double w, RGB c) {
        // Half of the stroke width, after raising it to at least 1.05 pixels. A stroke of 0.03
        // becomes about 0.131 at 8 pixels and 0.033 at 32. The box passed to cover grows by the
        // same r, so the round ends are not cut off.
        double r = std::max(w, 1.05 / n) / 2;
        cover(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r, c,
              [&](double x, double y) {
                  double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
                  // Finds the point of the segment nearest to the sample. Clamping t to 0..1 makes
                  // the ends round. When both ends coincide len2 is zero, t becomes 0 and the
                  // stroke is a single dot instead of a division by zero.
                  double t = len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0) : 0;
                  return std::hypot(x - (ax + t * vx), y - (ay + t * vy)) <= r;
              });
    }
    void fill(RGB c) {
        // Replaces everything drawn so far and makes the whole tile opaque, so it has to come
        // first in a picture. In a foreground picture it would leave no transparent pixel.
        for (Pixel &p : px) p = {c, true};
    }
    // Draws a font character with its top-left pixel at (x, y), each dot k x k pixels.
    void text(char ch, int x, int y, int k, RGB c) {
        // Works in whole pixels and not in tile units, and bypasses cover, so letters are never
        // blended. With k = 2 a glyph takes 10 x 14 pixels. Dots outside the tile are dropped one
        // by one, so a letter may hang over the edge.
        const FontGlyph *g = find_glyph(ch);
        if (!g) return;
        for (int r = 0; r < 7; ++r)
            for (int q = 0; q < 5; ++q)
                if (g->rows[r][q] == '#')
                    for (int dy = 0; dy < k; ++dy)
                        for (int dx = 0; dx < k; ++dx) {
                            int px_ = x + q * k + dx, py_ = y + r * k + dy;
                            if (px_ >= 0 && py_ >= 0 && px_ < n && py_ < n) at(px_, py_) = {c, true};
                        }
    }
    // Surrounds the opaque pixels with a dark rim so that the shape stands out on floors.
    void outline(RGB c) {
        // Neighbors are looked up in a copy taken before any change. Reading the live pixels would
        // treat fresh rim pixels as part of the shape, and the rim would spread across the tile.
        // Only the four direct neighbors count, so an empty pixel that touches the shape at a
        // corner alone stays empty.
        std::vector<Pixel> old = px;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if (old[static_cast<size_t>(y * n + x)].on) continue;
                static const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (auto &o : d) {
                    int xx = x + o[0], yy = y + o[1];
                    if (xx >= 0 && yy >= 0 && xx < n && yy < n && old[static_cast<size_t>(yy * n + xx)].on) {
                        at(x, y) = {c, true};
                        break;
                    }
                }
            }
    }
    // Varies the brightness of every opaque pixel by a fixed pattern (stone, earth).
    void grain(double amount, unsigned seed) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Pixel &p = at(x, y);
                if (!p.on) continue;
                // The brightness is hashed from the position and the seed instead of being drawn
                // from a random source. Pictures that use the same seed share the same speckle
                // pattern.
                unsigned h = static_cast<unsigned>(x * 73856093) ^ static_cast<unsigned>(y * 19349663) ^ (seed * 83492791u);
                h ^= h >> 13;
                h *= 0x5bd1e995u;
                h ^= h >> 15;
                // h % 1000 is mapped from 0..999 to about -1..1, so the factor stays within 1 -
                // amount and 1 + amount. With amount 0.10 a channel of 100 ends up between 90 and
                // 110. Whatever is painted after grain keeps its even color, so the order of calls
                // in a picture matters.
                double f = 1.0 + amount * ((h % 1000) / 500.0 - 1.0);
                p.c = scale(p.c, f);
            }
    }
};

using Draw = std::function<void(Tile &)>;

// ---------------------------------------------------------------- the tile sheet

const int sheet_columns = 32;
const int sizes[3] = {8, 16, 32};

// The lighting variants of a shaded terrain picture.
enum Light { plain, dark, torch };

// One entry of the sheet. It holds a recipe and no pixels: write_sheet runs through all entries
// once for each tile size, so draw is called again each time and must work at 8, 16 and 32 pixels.
struct TileDef {
    // Must not be empty, because render calls it without a test. object_draw and monster_draw can
    // return an empty function, and build replaces that with a letter picture before the tile is
    // added.
    Draw draw;
    bool foreground = false; // drawn with a mask over the terrain
    Light light = plain;
    // Zero means that the 8x8 sheet uses the picture too. Otherwise draw is not called at that
    // size, and anything it adds, such as color bands, does not appear there.
    char glyph8 = 0; // 8x8 mode shows this character instead of the picture
    RGB glyph8_color;
};

struct Sheet {
    // The position in this vector is the tile number written to graf.prf. Entries are only
    // appended, so a number that has been handed out stays valid.
    std::vector<TileDef> tiles; // index = row * sheet_columns + column
    // Finds the tile already made for a key, so that records with the same look share one. Filler
    // tiles have no key. For a shaded terrain the stored number is that of the plain picture, not
    // of the first tile of its run.
    std::map<std::string, int> by_key;

    int next_free() const { return static_cast<int>(tiles.size()); }
    // Starts a new row when a run of n tiles would not fit in the current one.
    void align_run(int n) {
        // For example, with 30 tiles present and n = 4, columns 30 to 33 would cross the border of
        // 32, so two empty tiles are added and the run starts at column 0. At column 28 the run
        // ends exactly at 31 and nothing is added. n must not exceed the number of columns.
        int col = next_free() % sheet_columns;
        if (col + n > sheet_columns)
            while (next_free() % sheet_columns) tiles.push_back({[](Tile &) {}, false, plain, 0, {}});
    }
    int add(const std::string &key, TileDef def) {
        // The first definition for a key wins and a later one is thrown away without comparing
        // them. A key must therefore name everything that changes the picture, or two different
        // looks end up sharing a tile.
        auto it = by_key.find(key);
        if (it != by_key.end()) return it->second;
        int at = next_free();
        tiles.push_back(std::move(def));
        by_key[key] = at;
        return at;
    }
    // Four tiles: torch (32x32 mode), plain, dark, torch (16x16 mode); returns the plain one.
    int add_shaded(const std::string &key, Draw draw) {
        // The key is looked up before the run is aligned. In the other order a repeated terrain
        // could add filler tiles for a run that is never written.
        auto it = by_key.find(key);
        if (it != by_key.end()) return it->second;
        align_run(4);
        tiles.push_back({draw, false, torch, 0, {}});
        // Taken after the first torch tile was added, so it names the plain picture. If the run
        // fills tiles 32 to 35, the result is 33: torch is at - 1, dark at + 1 and the second
        // torch at + 2. The order of these four push_back calls is the layout itself.
        int at = next_free();
        tiles.push_back({draw, false, plain, 0, {}});
        tiles.push_back({draw, false, dark, 0, {}});
        tiles.push_back({draw, false, torch, 0, {}});
        by_key[key] = at;
        return at;
    }
};

void apply_light(Tile &t, Light l) {
    if (l == plain) return;
    for (Pixel &p : t.px) {
        if (!p.on) continue;
        // Dark pulls the color a quarter toward a dull blue and then cuts it to 45 percent, which
        // takes white to {90, 90, 93}. Torch brightens a little and adds a warm tint, which takes
        // the floor stone {92, 88, 84} to {127, 113, 91}.
        if (l == dark)
            p.c = scale(mix(p.c, {40, 40, 60}, 0.25), 0.45);
        else
            p.c = mix(scale(p.c, 1.08), {255, 196, 90}, 0.18);
    }
}

// Renders one tile at one size into opaque RGB pixels and its mask bit (true = opaque).
void render(const TileDef &d, int n, std::vector<RGB> &rgb, std::vector<bool> &opaque) {
    // Order matters below: the picture is drawn, then the rim is added around its final shape,
    // then the light is applied to all of it. The two output vectors are reused by the caller from
    // tile to tile, and each element is overwritten on every call.
    Tile t(n);
    // A glyph is 5 x 7 pixels, so starting at column 1 leaves room on both sides of an 8 pixel
    // tile. This path skips draw and also the rim.
    if (n == 8 && d.glyph8) {
        t.text(d.glyph8, 1, 0, 1, d.glyph8_color);
    } else {
        d.draw(t);
        if (d.foreground && n >= 16) t.outline({16, 14, 20});
    }
    apply_light(t, d.light);
    rgb.resize(static_cast<size_t>(n * n));
    opaque.resize(static_cast<size_t>(n * n));
    for (int i = 0; i < n * n; ++i) {
        bool on = t.px[static_cast<size_t>(i)].on;
        // The mask and the color treat empty pixels differently. In a terrain tile a pixel that
        // was never painted counts as opaque and comes out black. In a foreground tile it is also
        // black, but transparent.
        if (!d.foreground) on = true; // terrain pictures cover their whole cell
        opaque[static_cast<size_t>(i)] = on;
        rgb[static_cast<size_t>(i)] = t.px[static_cast<size_t>(i)].on ? t.px[static_cast<size_t>(i)].c : RGB{0, 0, 0};
    }
}

// ---------------------------------------------------------------- palette and BMP files

// Reduces the colors to at most `limit` palette entries by median cut; black is entry 0.
std::vector<RGB> build_palette(const std::map<RGB, long> &counts, size_t limit) {
    std::vector<std::pair<RGB, long>> all(counts.begin(), counts.end());
    std::vector<RGB> palette{{0, 0, 0}};
    // Black already holds entry 0, so it is removed from the candidates. Otherwise it would use up
    // a second entry or darken the average of a box.
    all.erase(std::remove_if(all.begin(), all.end(), [](auto &e) { return e.first == RGB{0, 0, 0}; }), all.end());
    // When the colors fit beside black they are all kept exactly and no averaging takes place.
    // With the limit 220 this holds for up to 219 colors. limit must be at least 2, since the code
    // below reserves one entry for black.
    if (all.size() <= limit - 1) {
        for (auto &e : all) palette.push_back(e.first);
        return palette;
    }
    // Median cut: all colors start in one box, and the box with the widest spread in a single
    // channel is split again and again until there are limit - 1 boxes. Each box then yields one
    // palette entry.
    std::vector<std::vector<std::pair<RGB, long>>> boxes{all};
    while (boxes.size() < limit - 1) {
        size_t best = 0;
        int best_range = -1, best_axis = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            for (int axis = 0; axis < 3; ++axis) {
                int lo = 255, hi = 0;
                for (auto &e : boxes[i]) {
                    int v = axis == 0 ? e.first.r : axis == 1 ? e.first.g : e.first.b;
                    lo = std::min(lo, v), hi = std::max(hi, v);
                }
                // The comparison is strict, so on a tie the earlier box wins, and within a box red
                // goes before green and green before blue. Boxes with a single color are skipped
                // above, as they cannot be split.
                if (hi - lo > best_range) best_range = hi - lo, best = i, best_axis = axis;
            }
        }
        // best_range is still -1 when each box holds just one color. Nothing is left to split
        // then, and the loop must end even though the limit has not been reached.
        if (best_range <= 0) break;
        auto &box = boxes[best];
        std::sort(box.begin(), box.end(), [&](auto &a, auto &b) {
            int va = best_axis == 0 ? a.first.r : best_axis == 1 ? a.first.g : a.first.b;
            int vb = best_axis == 0 ? b.first.r : best_axis == 1 ? b.first.g : b.first.b;
            return va < vb;
        });
        // The cut is placed by pixel count and not by number of colors, so frequent colors get
        // finer boxes. With the weights 1, 1, 10 the total is 12 and the target 6: the first two
        // colors go to the lower half and the third to the upper.
        long total = 0, half = 0;
        for (auto &e : box) total += e.second;
        size_t cut = 0;
        while (cut + 1 < box.size() && half + box[cut].second < total / 2) half += box[cut++].second;
        // If the first color alone reaches half of the weight, as with 10, 1, 1, the loop does not
        // advance. Moving the cut to 1 keeps the lower box from being empty. The loop condition
        // does the same for the upper box by stopping before the last color.
        if (cut == 0) cut = 1;
        std::vector<std::pair<RGB, long>> upper(box.begin() + static_cast<long>(cut), box.end());
        box.resize(cut);
        // Adding to boxes can move its contents in memory, which makes the reference box invalid.
        // Copying the upper half and shrinking the box must therefore both happen before this
        // line.
        boxes.push_back(std::move(upper));
    }
    for (auto &box : boxes) {
        // The entry is the average of the box weighted by pixel count. No box is ever empty and
        // each color occurs at least once, so w is greater than zero.
        double r = 0, g = 0, b = 0, w = 0;
        for (auto &e : box) r += e.first.r * e.second, g += e.first.g * e.second, b += e.first.b * e.second, w += e.second;
        palette.push_back({clamp255(r / w), clamp255(g / w), clamp255(b / w)});
    }
    return palette;
}

// Writes the low byte first, as BMP files require, whatever the byte order of the machine. The
// value 0x0B13 becomes the bytes 13 0B.
void put16(std::string &s, unsigned v) {
    s += static_cast<char>(v & 255);
    s += static_cast<char>((v >> 8) & 255);
}
void put32(std::string &s, unsigned v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A bottom-up BMP with a 40-byte header and a color table; bits is 8 or 1.
std::string bmp_file(int w, int h, int bits, const std::vector<RGB> &palette, const std::vector<uint8_t> &index) {
    // Each BMP row is padded to a multiple of four bytes. For a width of 512 this gives 512 bytes
    // at 8 bits per pixel and 64 bytes at 1 bit.
    int row_bytes = ((w * bits + 31) / 32) * 4;
    unsigned table = static_cast<unsigned>(palette.size()) * 4;
    // The pixels begin after the 14-byte file header, the 40-byte info header and the color table.
    // A mask with two colors has the offset 54 + 8 = 62, and a full palette of 220 colors has 54 +
    // 880 = 934. The fields written below must add up to exactly this.
    unsigned offset = 14 + 40 + table, image = static_cast<unsigned>(row_bytes * h);
    std::string s = "BM";
    put32(s, offset + image);
    put32(s, 0);
    put32(s, offset);
    put32(s, 40);
    put32(s, static_cast<unsigned>(w));
    put32(s, static_cast<unsigned>(h));
    put16(s, 1);
    put16(s, static_cast<unsigned>(bits));
    put32(s, 0);
    put32(s, image);
    put32(s, 2835);
    put32(s, 2835);
    put32(s, static_cast<unsigned>(palette.size()));
    put32(s, static_cast<unsigned>(palette.size()));
    for (const RGB &c : palette) {
        // The color table stores blue, green, red and a zero byte, the reverse of the order in
        // RGB.
        s += static_cast<char>(c.b);
        s += static_cast<char>(c.g);
        s += static_cast<char>(c.r);
        s += '\0';
    }
    // A positive height in the header means that the bottom row comes first in the file, while
    // index has the top row first. That is why the rows are written backward.
    for (int y = h - 1; y >= 0; --y) {
        std::string row(static_cast<size_t>(row_bytes), '\0');
        for (int x = 0; x < w; ++x) {
            uint8_t v = index[static_cast<size_t>(y * w + x)];
            // At 8 bits each pixel is one byte. At 1 bit the leftmost pixel is the highest bit of
            // its byte: pixel 10 sets 0x80 >> 2 = 0x20 in byte 1. Zero pixels need no work there,
            // because the row starts out cleared.
            if (bits == 8)
                row[static_cast<size_t>(x)] = static_cast<char>(v);
            else if (v)
                row[static_cast<size_t>(x / 8)] = static_cast<char>(row[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
        }
        s += row;
    }
    return s;
}

bool write_file(const fs::path &p, const std::string &bytes) {
    // Any existing file is replaced. The folder must already exist. If the file cannot be opened
    // the stream is in a failed state, so that case reaches the same error message as a failed
    // write.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::fprintf(stderr, "tilegen: cannot write %s\n", p.string().c_str());
    return static_cast<bool>(out);
}

// Draws every tile of the sheet at size n and writes the tile file and, when wanted, the mask.
bool write_sheet(const Sheet &sheet, int n, const fs::path &tiles_path, const fs::path *mask_path) {
    // Rounds up, so 65 tiles take 3 rows. Cells after the last tile are never rendered: they keep
    // the black of a fresh image and the transparent value the mask is filled with.
    int rows = (sheet.next_free() + sheet_columns - 1) / sheet_columns;
    int w = sheet_columns * n, h = rows * n;
    std::vector<RGB> image(static_cast<size_t>(w * h));
    std::vector<uint8_t> mask(static_cast<size_t>(w * h), 1); // 1 = white = transparent
    std::vector<RGB> rgb;
    std::vector<bool> opaque;
    for (int i = 0; i < sheet.next_free(); ++i) {
        render(sheet.tiles[static_cast<size_t>(i)], n, rgb, opaque);
        // The tile number is split into column and row here in the same way as in hex_tile. The
        // two must agree, or graf.prf would point at the wrong pictures.
        int ox = (i % sheet_columns) * n, oy = (i / sheet_columns) * n;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                size_t at = static_cast<size_t>((oy + y) * w + ox + x), src = static_cast<size_t>(y * n + x);
                image[at] = rgb[src];
                mask[at] = opaque[src] ? 0 : 1;
            }
    }
    std::map<RGB, long> counts;
    for (const RGB &c : image) ++counts[c];
    // The palette is built from the whole sheet and not for each tile, since a BMP has a single
    // color table. With at most 220 entries each palette number fits into the uint8_t of index.
    std::vector<RGB> palette = build_palette(counts, 220);
    std::map<RGB, uint8_t> nearest;
    std::vector<uint8_t> index(image.size());
    for (size_t i = 0; i < image.size(); ++i) {
        // The search through the palette runs once per distinct color, and its result is
        // remembered in nearest. An image of this size repeats its colors many times.
        auto it = nearest.find(image[i]);
        if (it == nearest.end()) {
            long best = -1;
            uint8_t pick = 0;
            for (size_t k = 0; k < palette.size(); ++k) {
                long dr = image[i].r - palette[k].r, dg = image[i].g - palette[k].g, db = image[i].b - palette[k].b;
                // A weighted squared distance, in which an error in green counts most and one in
                // blue least. The comparison below is strict, so on a tie the lower entry wins,
                // and pure black always lands on entry 0 at distance 0.
                long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
                if (best < 0 || d < best) best = d, pick = static_cast<uint8_t>(k);
            }
            it = nearest.emplace(image[i], pick).first;
        }
        index[i] = it->second;
    }
    bool ok = write_file(tiles_path, bmp_file(w, h, 8, palette, index));
    // The mask values serve directly as palette numbers: 0 is the black entry for opaque and 1 the
    // white one for transparent. The write comes before "&& ok", so the mask is still written when
    // the tile file has failed.
    if (mask_path) ok = write_file(*mask_path, bmp_file(w, h, 1, {{0, 0, 0}, {255, 255, 255}}, mask)) && ok;
    return ok;
}

// ---------------------------------------------------------------- data files

struct Glyph {
    // Zero means that the record had no G: line. The users of this field then show '?' instead.
    // The default attribute 1 is plain white.
    char sym = 0;
    int attr = 1;
};

struct Record {
    int index = -1;
    std::string name;
    Glyph glyph;
    // The sval of -1 marks a record that gave none; for flavors build turns it into 0.
    int tval = 0, sval = -1;
    std::string flags; // monster F: words, blank separated
};

// Reads the N:-numbered records of one data file; a missing file gives no records.
std::vector<Record> read_records(const fs::path &path, bool flavor_file) {
    std::vector<Record> out;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "tilegen: %s is missing; its records get no tiles\n", path.string().c_str());
        return out;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Files with CR LF line ends leave a CR at the end of each line. It would otherwise become
        // part of names and of the last flag.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only lines of the form "letter, colon" are data. Everything else, such as blank lines
        // and comments, is skipped without a message.
        if (line.size() < 2 || line[1] != ':' || line[0] == '#') continue;
        char letter = line[0];
        std::string rest = line.substr(2);
        if (letter == 'N') {
            Record r;
            std::vector<std::string> f;
            std::stringstream ss(rest);
            std::string part;
            while (std::getline(ss, part, ':')) f.push_back(part);
            if (f.empty()) continue;
            r.index = std::atoi(f[0].c_str());
            // In the flavor file the N: line carries index, tval and sval. In the other files it
            // carries the index and a name, and their tval and sval come from an I: line.
            if (flavor_file) {
                if (f.size() > 1) r.tval = std::atoi(f[1].c_str());
                if (f.size() > 2) r.sval = std::atoi(f[2].c_str());
            } else if (f.size() > 1) {
                // Takes the text after the first colon and not just the second field, so a name
                // that contains a colon stays whole.
                r.name = rest.substr(rest.find(':') + 1);
            }
            out.push_back(r);
        } else if (out.empty()) {
            // The other lines describe the record most recently started, so anything before the
            // first N: line has no owner and is ignored.
            continue;
        } else if (letter == 'G' && line.size() >= 3) {
            // The symbol is read by its position and not by splitting at colons, because the
            // symbol may be a colon itself. For "G:p:r2" the symbol is 'p' and the color text
            // starts at position 4.
            out.back().glyph.sym = line[2];
            std::string col = line.size() > 4 ? line.substr(4) : "w";
            int v = col.empty() ? 1 : color_letter_value(col[0]);
            if (v < 0) v = 1;
            // The digit after the color letter is the shade, stored in the bits that attr_rgb
            // takes apart again. "r2" gives 4 + 16 x 2 = 36. An unknown letter was turned into
            // white just before, so v is never negative here.
            if (col.size() > 1 && col[1] >= '0' && col[1] <= '7') v += 16 * (col[1] - '0');
            out.back().glyph.attr = v;
        } else if (letter == 'I') {
            int tv = 0, sv = 0;
            // Both numbers must be present; otherwise the record keeps the tval and sval it had.
            if (std::sscanf(rest.c_str(), "%d:%d", &tv, &sv) == 2) out.back().tval = tv, out.back().sval = sv;
        } else if (letter == 'F') {
            for (char &c : rest)
                if (c == '|') c = ' ';
            // Blanks are added on both sides and the bars have become blanks, so each flag is
            // enclosed by blanks. Several F: lines of one record are joined. has_flag depends on
            // this form.
            out.back().flags += " " + rest + " ";
        }
    }
    return out;
}

bool has_flag(const Record &r, const char *flag) {
    // Searching with the blanks around the word finds whole flags only, so a flag whose name is
    // part of a longer one does not match by mistake.
    return r.flags.find(std::string(" ") + flag + " ") != std::string::npos;
}

// ---------------------------------------------------------------- terrain pictures

const RGB stone{92, 88, 84};
const RGB mortar{44, 42, 42};
const RGB wood{130, 80, 36};
const RGB wood_dark{84, 50, 22};
const RGB iron{150, 150, 160};

void floor_base(Tile &t, RGB c) {
    t.fill(c);
    t.grain(0.10, 7);
    // The seam is painted after the grain and so keeps an even color. It covers only the bottom
    // row and the right column, so neighboring floor tiles have one line between them and not two.
    RGB seam = scale(c, 0.7);
    for (int i = 0; i < t.n; ++i) t.at(i, t.n - 1) = {seam, true}, t.at(t.n - 1, i) = {seam, true};
}

RGB floor_color(int attr) {
    RGB c = attr_rgb(attr);
    // White floors of any shade use the plain stone color. Any other color only tints the stone by
    // 35 percent: color 5, {0, 128, 64}, gives {60, 102, 77}.
    return (attr & 15) == 1 ? stone : mix(stone, c, 0.35);
}

void bricks(Tile &t, RGB brick, RGB joint, unsigned seed) {
    t.fill(joint);
    // Height of a course and length of a brick in pixels, joints included: 2 and 4 at 8 pixels, 8
    // and 16 at 32. Both divide the tile evenly and there are four courses, so the pattern
    // continues without a break into the next tile.
    int n = t.n, rh = std::max(2, n / 4), bw = std::max(4, n / 2);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Every second course is shifted by half a brick. The last row and the last column of
            // each brick are left in the joint color that fill has laid down, and the top row of
            // the brick is lightened.
            int row = y / rh, off = (row % 2) * (bw / 2);
            bool seam = (y % rh == rh - 1) || ((x + off) % bw == bw - 1);
            if (!seam) t.at(x, y) = {(y % rh == 0) ? mix(brick, {255, 255, 255}, 0.15) : brick, true};
        }
    t.grain(0.12, seed);
}

void rock(Tile &t, RGB body, RGB fleck, unsigned seed, int flecks) {
    t.fill(body);
    t.grain(0.22, seed);
    // The seed alone fixes where the flecks go, and more flecks only extend the same sequence.
    // Terrain 54 uses the seed and body of terrain 50 with one more fleck, so its first six flecks
    // lie in the same places in another color.
    unsigned h = seed * 2654435761u;
    for (int i = 0; i < flecks; ++i) {
        h = h * 1103515245u + 12345u;
        double x = ((h >> 8) % 1000) / 1000.0, y = ((h >> 18) % 1000) / 1000.0;
        // The centers are kept between 0.1 and 0.9, so with a radius of 0.07 no fleck is cut by
        // the edge of the tile.
        t.circle(0.1 + x * 0.8, 0.1 + y * 0.8, 0.07, fleck);
    }
}

void door_leaf(Tile &t, RGB c) {
    // The leaf is narrower than the opening that door_frame leaves, 0.22 to 0.78 against 0.16 to
    // 0.84, so a dark gap remains visible on both sides. door_frame must be called first, since it
    // fills the whole tile.
    t.rect(0.22, 0.12, 0.78, 0.98, c);
    RGB d = scale(c, 0.65);
    t.line(0.41, 0.14, 0.41, 0.96, 0.04, d);
    t.line(0.59, 0.14, 0.59, 0.96, 0.04, d);
    t.rect(0.22, 0.12, 0.78, 0.18, scale(c, 1.2));
}

void door_frame(Tile &t) {
    bricks(t, {98, 96, 100}, mortar, 3);
    t.rect(0.16, 0.06, 0.84, 1.0, {30, 24, 20});
}

void trap_picture(Tile &t, int code, RGB c) {
    // The floor fills the tile, so it has to be drawn before the trap. code is the terrain index,
    // and c affects only some of the pictures: the runes, the darts and the gas clouds.
    floor_base(t, stone);
    RGB d = scale(c, 0.6);
    switch (code) {
    case 15: // daggers
        t.line(0.25, 0.25, 0.75, 0.75, 0.09, iron);
        t.line(0.75, 0.25, 0.25, 0.75, 0.09, iron);
        t.line(0.2, 0.8, 0.32, 0.68, 0.12, wood);
        t.line(0.8, 0.8, 0.68, 0.68, 0.12, wood);
        break;
    case 16: // trap door
        t.rect(0.18, 0.18, 0.82, 0.82, wood_dark);
        t.rect(0.24, 0.24, 0.76, 0.76, {20, 16, 14});
        t.line(0.18, 0.5, 0.82, 0.5, 0.05, wood);
        break;
    case 17: case 18: case 19: // pits
        t.ellipse(0.5, 0.55, 0.36, 0.28, {44, 40, 36});
        // The three codes share the pit and differ in what is inside: 19 has a green bottom, 18
        // gets three iron spikes on top, and 17 stays dark.
        t.ellipse(0.5, 0.58, 0.28, 0.2, code == 19 ? RGB{30, 90, 30} : RGB{10, 8, 8});
        if (code == 18)
            for (double x : {0.34, 0.5, 0.66}) t.poly({{x - 0.05, 0.7}, {x + 0.05, 0.7}, {x, 0.44}}, iron);
        break;
    case 20: case 21: // runes
        t.ring(0.5, 0.5, 0.36, 0.07, c);
        if (code == 20) {
            for (int i = 0; i < 5; ++i) {
                // Each stroke turns by 4/5 of a half circle, 144 degrees, and starts where the one
                // before ended. Five strokes join every second corner and close into a star with
                // one point at the top.
                double a = -M_PI / 2 + i * 4 * M_PI / 5, b = a + 4 * M_PI / 5;
                t.line(0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a), 0.5 + 0.3 * std::cos(b), 0.5 + 0.3 * std::sin(b), 0.05, c);
            }
        } else {
            for (int i = 0; i < 14; ++i) {
                // A spiral of 14 dots: the angle grows by 0.7 radians per dot and the radius from
                // 0.04 to 0.274, which stays inside the ring around it.
                double a = i * 0.7, r = 0.04 + i * 0.018;
                t.circle(0.5 + r * std::cos(a), 0.5 + r * std::sin(a), 0.04, c);
            }
        }
        break;
    case 22: // fire
        t.poly({{0.25, 0.85}, {0.3, 0.45}, {0.42, 0.6}, {0.5, 0.2}, {0.6, 0.55}, {0.7, 0.4}, {0.75, 0.85}}, {230, 60, 20});
        t.poly({{0.38, 0.85}, {0.45, 0.6}, {0.5, 0.7}, {0.56, 0.5}, {0.62, 0.85}}, {255, 210, 60});
        break;
    case 23: // acid
        t.ellipse(0.5, 0.62, 0.34, 0.2, {60, 170, 40});
        t.circle(0.36, 0.58, 0.06, {170, 240, 120});
        t.circle(0.6, 0.66, 0.05, {170, 240, 120});
        break;
    case 24: case 25: case 26: case 27: // darts
        t.line(0.22, 0.78, 0.7, 0.3, 0.07, wood);
        t.poly({{0.62, 0.24}, {0.82, 0.18}, {0.76, 0.38}}, iron);
        t.poly({{0.18, 0.7}, {0.3, 0.82}, {0.2, 0.88}, {0.12, 0.8}}, c);
        break;
    default: // gases 28-31 and any other trap
        t.circle(0.38, 0.56, 0.18, c);
        t.circle(0.6, 0.5, 0.2, c);
        t.circle(0.52, 0.68, 0.17, d);
        t.circle(0.44, 0.4, 0.12, mix(c, {255, 255, 255}, 0.3));
        break;
    }
}

void stairs_picture(Tile &t, bool up, bool shaft, RGB c) {
    floor_base(t, stone);
    RGB step = mix({170, 160, 140}, c, 0.3);
    for (int i = 0; i < 4; ++i) {
        double y0 = up ? 0.18 + i * 0.17 : 0.18 + i * 0.17;
        // The left edge of the four steps moves in opposite directions. For stairs up it runs from
        // 0.5 at the top to 0.2 at the bottom, so the steps widen downward; for stairs down it
        // runs from 0.2 to 0.5. The shades also differ: lighter toward the bottom for up, darker
        // for down.
        double x0 = up ? 0.2 + (3 - i) * 0.1 : 0.2 + i * 0.1;
        RGB s = up ? scale(step, 0.7 + 0.1 * i) : scale(step, 1.0 - 0.15 * i);
        t.rect(x0, y0, 0.85, y0 + 0.15, s);
    }
    if (shaft) t.ellipse(0.3, 0.5, 0.12, 0.3, {10, 10, 14});
    t.poly(up ? std::vector<std::pair<double, double>>{{0.08, 0.3}, {0.2, 0.1}, {0.32, 0.3}}
              : std::vector<std::pair<double, double>>{{0.08, 0.7}, {0.2, 0.9}, {0.32, 0.7}},
           {250, 250, 250});
}

void shop_picture(Tile &t, char digit, RGB c) {
    t.fill({70, 60, 50});
    // Eight pixels leave no room for both a building and a digit, so the tile is filled with the
    // shop color and the digit is put on top.
    if (t.n < 16) {
        t.fill(mix(c, {40, 30, 20}, 0.5));
        t.text(digit, 1, 0, 1, {255, 255, 230});
        return;
    }
    t.rect(0.0, 0.0, 1.0, 0.3, mix(c, {40, 30, 20}, 0.3));
    t.rect(0.3, 0.4, 0.7, 1.0, wood);
    t.rect(0.34, 0.44, 0.66, 1.0, wood_dark);
    int k = t.n >= 32 ? 2 : 1;
    // The digit is centered across the tile and max keeps its first row inside. At 32 pixels the
    // formula gives 4 - 7 + 1 = -2, so the digit starts at row 0.
    if (t.n >= 16) t.text(digit, t.n / 2 - (5 * k) / 2, std::max(0, t.n * 3 / 20 - (7 * k) / 2 + 1), k, {255, 255, 230});
}

void monster_trap_picture(Tile &t, bool loaded, RGB c) {
    floor_base(t, stone);
    t.rect(0.2, 0.55, 0.8, 0.8, {70, 70, 76});
    t.line(0.2, 0.55, 0.5, 0.3, 0.06, iron);
    t.line(0.8, 0.55, 0.5, 0.3, 0.06, iron);
    if (loaded) t.circle(0.5, 0.6, 0.13, c);
}

void glyph_picture(Tile &t, char sym, RGB c, RGB background) {
    // A black background means none at all: the pixels are left off, so object and monster letters
    // remain transparent around the strokes. Terrain passes the stone color and gets a full cell.
    if (background.r || background.g || background.b) t.fill(background);
    // The letter grows with the tile: at 32 pixels k is 4, the glyph is 20 x 28 pixels and its
    // corner is at (6, 2).
    int k = std::max(1, t.n / 8);
    t.text(sym, (t.n - 5 * k) / 2, (t.n - 7 * k) / 2, k, c);
}

// The picture of one terrain code, chosen by its fixed meaning.
Draw terrain_draw(const Record &r) {
    // The drawing functions returned here run much later, when write_sheet renders the tiles. They
    // must capture the values they need by copy; a reference to r or to these locals would no
    // longer be valid by then.
    int code = r.index, attr = r.glyph.attr;
    RGB c = attr_rgb(attr);
    char sym = r.glyph.sym ? r.glyph.sym : '?';
    if (code == 0) return [](Tile &t) { t.fill({0, 0, 0}); };
    if (code == 1 || code == 2) return [attr](Tile &t) { floor_base(t, floor_color(attr)); };
    if (code == 3)
        return [c](Tile &t) {
            floor_base(t, stone);
            t.ring(0.5, 0.5, 0.34, 0.06, c);
            t.line(0.5, 0.22, 0.5, 0.78, 0.06, c);
            t.line(0.28, 0.4, 0.72, 0.6, 0.06, c);
            t.line(0.72, 0.4, 0.28, 0.6, 0.06, c);
        };
    if (code == 4)
        return [c](Tile &t) {
            door_frame(t);
            t.rect(0.16, 0.06, 0.84, 1.0, mix(stone, {0, 0, 0}, 0.3));
            t.poly({{0.16, 0.06}, {0.34, 0.16}, {0.34, 1.0}, {0.16, 0.96}}, mix(wood, c, 0.3));
        };
    if (code == 5)
        return [c](Tile &t) {
            door_frame(t);
            t.rect(0.16, 0.06, 0.84, 1.0, mix(stone, {0, 0, 0}, 0.3));
            t.poly({{0.2, 0.7}, {0.45, 0.62}, {0.5, 0.75}, {0.25, 0.85}}, mix(wood, c, 0.3));
            t.poly({{0.55, 0.8}, {0.8, 0.72}, {0.78, 0.9}, {0.6, 0.95}}, mix(wood, c, 0.3));
        };
    if (code >= 6 && code <= 14) return [sym, c](Tile &t) { shop_picture(t, sym, c); };
    if (code >= 15 && code <= 31) return [code, c](Tile &t) { trap_picture(t, code, c); };
    // One door serves the whole range: 32 is plain, 33 to 39 get a lock plate with a keyhole, and
    // 40 to 47 get two crossed iron bars.
    if (code >= 32 && code <= 47)
        return [code, c](Tile &t) {
            door_frame(t);
            door_leaf(t, mix(wood, c, 0.25));
            if (code >= 33 && code <= 39) {
                t.rect(0.6, 0.5, 0.72, 0.66, {210, 190, 90});
                t.rect(0.645, 0.55, 0.675, 0.62, {20, 16, 10});
            } else if (code >= 40) {
                t.line(0.24, 0.3, 0.76, 0.8, 0.07, iron);
                t.line(0.76, 0.3, 0.24, 0.8, 0.07, iron);
            }
        };
    if (code == 49)
        return [c](Tile &t) {
            floor_base(t, stone);
            RGB rock_c = mix({120, 110, 100}, c, 0.3);
            t.circle(0.32, 0.66, 0.2, rock_c);
            t.circle(0.66, 0.68, 0.18, scale(rock_c, 0.85));
            t.circle(0.5, 0.42, 0.2, scale(rock_c, 1.1));
            t.grain(0.08, 11);
        };
    if (code == 50 || code == 52) return [](Tile &t) { rock(t, {96, 60, 44}, {70, 40, 30}, 5, 6); };
    if (code == 51 || code == 53) return [](Tile &t) { rock(t, {150, 150, 156}, {225, 225, 235}, 9, 5); };
    if (code == 54) return [](Tile &t) { rock(t, {96, 60, 44}, {250, 200, 40}, 5, 7); };
    if (code == 55) return [](Tile &t) { rock(t, {150, 150, 156}, {250, 200, 40}, 9, 7); };
    // 48 is drawn exactly like 56 to 59, apart from the color of its record. build goes further
    // and gives 48 and 56 the same key.
    if (code == 48 || (code >= 56 && code <= 59))
        return [c](Tile &t) { bricks(t, mix({110, 108, 112}, c, 0.15), mortar, 3); };
    if (code >= 60 && code <= 63)
        return [code, c](Tile &t) {
            // The code is also the seed of the grain, so these four walls have different speckles
            // even where the base color is the same, as with 62 and 63.
            RGB b = code == 60 ? RGB{140, 100, 70} : code == 61 ? RGB{90, 80, 110} : RGB{70, 70, 76};
            bricks(t, mix(b, c, 0.15), {24, 22, 24}, static_cast<unsigned>(code));
        };
    if (code >= 64 && code <= 79) return [code, c](Tile &t) { monster_trap_picture(t, code != 64, c); };
    // Even codes lead up and odd ones down; from 82 on the dark shaft is added. So 80 is up, 81
    // down, 82 up with a shaft and 83 down with a shaft.
    if (code >= 80 && code <= 83) return [code, c](Tile &t) { stairs_picture(t, code % 2 == 0, code >= 82, c); };
    // Terrain codes without a picture of their own show the symbol of their record on plain stone.
    return [sym, c](Tile &t) { glyph_picture(t, sym, c, stone); };
}

// Terrains whose tiles change with light (see the module comment).
bool terrain_is_shaded(int code) {
    // Each code listed here takes four tiles in the sheet and not one. 48 and 56 must both be on
    // the list or both be off it, because they share a key: whichever comes second gets the tile
    // of the first, whatever kind of entry that is.
    return code == 1 || code == 2 || code == 48 || (code >= 50 && code <= 53) || (code >= 56 && code <= 63) ||
           (code >= 15 && code <= 31) || (code >= 64 && code <= 79);
}

// ---------------------------------------------------------------- object pictures

// The picture of an object of one tval (and, for a few, one sval) in its color.
Draw object_draw(int tval, int sval, RGB c) {
    // A darker and a lighter relative of the object color, for details and highlights. The
    // functions below capture what they use by copy, as they run only when the sheet is rendered.
    RGB d = scale(c, 0.6), hi = mix(c, {255, 255, 255}, 0.45);
    switch (tval) {
    case 1: // skeleton
        return [](Tile &t) {
            RGB bone{225, 220, 200};
            t.circle(0.5, 0.3, 0.16, bone);
            t.circle(0.44, 0.3, 0.04, {20, 20, 20});
            t.circle(0.56, 0.3, 0.04, {20, 20, 20});
            t.line(0.2, 0.75, 0.8, 0.6, 0.08, bone);
            t.line(0.22, 0.6, 0.78, 0.78, 0.08, bone);
        };
    case 2: case 77: // bottle, flask
        return [c, tval](Tile &t) {
            RGB glass = tval == 2 ? RGB{170, 190, 200} : mix({190, 120, 40}, c, 0.3);
            t.rect(0.43, 0.16, 0.57, 0.4, glass);
            t.ellipse(0.5, 0.64, 0.24, 0.26, glass);
            t.rect(0.41, 0.1, 0.59, 0.18, {120, 80, 40});
        };
    case 3: // junk
        return [c](Tile &t) {
            t.poly({{0.2, 0.7}, {0.4, 0.35}, {0.7, 0.4}, {0.8, 0.72}, {0.5, 0.82}}, mix({120, 110, 100}, c, 0.3));
        };
    case 5: // spikes
        return [](Tile &t) {
            t.poly({{0.42, 0.12}, {0.58, 0.12}, {0.54, 0.7}, {0.5, 0.9}, {0.46, 0.7}}, iron);
            t.rect(0.34, 0.12, 0.66, 0.2, iron);
        };
    case 7: // chest
        return [c](Tile &t) {
            RGB w = mix(wood, c, 0.3);
            t.rect(0.14, 0.36, 0.86, 0.82, w);
            t.ellipse(0.5, 0.38, 0.36, 0.16, scale(w, 1.15));
            t.rect(0.14, 0.46, 0.86, 0.52, {200, 170, 60});
            t.rect(0.45, 0.46, 0.55, 0.6, {220, 200, 80});
        };
    case 16: // shots
        return [c](Tile &t) {
            for (auto [x, y] : {std::pair{0.35, 0.45}, std::pair{0.62, 0.42}, std::pair{0.48, 0.66}}) t.circle(x, y, 0.12, c);
        };
    case 17: case 18: // arrows, bolts
        return [c, tval](Tile &t) {
            t.line(0.2, 0.8, 0.75, 0.25, tval == 18 ? 0.08 : 0.06, wood);
            t.poly({{0.68, 0.2}, {0.86, 0.14}, {0.8, 0.32}}, c);
            t.line(0.18, 0.7, 0.26, 0.86, 0.05, {230, 230, 230});
            t.line(0.12, 0.76, 0.3, 0.8, 0.05, {230, 230, 230});
        };
    case 19: // launchers
        // object_tile passes a reduced sval here, 2, 20 or 10 for this tval. A test for any other
        // single value would never see it unless that reduction is changed as well. The same
        // applies to tvals 39 and 80.
        if (sval == 2)
            return [c](Tile &t) {
                t.line(0.3, 0.15, 0.5, 0.6, 0.05, wood);
                t.line(0.7, 0.15, 0.5, 0.6, 0.05, wood);
                t.ellipse(0.5, 0.66, 0.1, 0.08, c);
            };
        if (sval >= 20)
            return [c](Tile &t) {
                t.line(0.2, 0.5, 0.8, 0.5, 0.08, wood);
                t.line(0.5, 0.2, 0.5, 0.85, 0.08, c);
                t.line(0.5, 0.2, 0.2, 0.45, 0.04, {230, 230, 230});
                t.line(0.5, 0.2, 0.8, 0.45, 0.04, {230, 230, 230});
            };
        return [c](Tile &t) {
            t.poly({{0.3, 0.1}, {0.42, 0.1}, {0.66, 0.5}, {0.42, 0.9}, {0.3, 0.9}, {0.54, 0.5}}, mix(wood, c, 0.3));
            t.line(0.34, 0.1, 0.34, 0.9, 0.03, {230, 230, 230});
        };
    case 20: // diggers
        return [c](Tile &t) {
            t.line(0.25, 0.85, 0.62, 0.3, 0.07, wood);
            t.poly({{0.35, 0.18}, {0.62, 0.24}, {0.86, 0.5}, {0.6, 0.34}, {0.35, 0.26}}, c);
        };
    case 21: // hafted
        return [c](Tile &t) {
            t.line(0.25, 0.85, 0.6, 0.38, 0.07, wood);
            t.circle(0.64, 0.32, 0.16, c);
            t.circle(0.6, 0.28, 0.05, mix(c, {255, 255, 255}, 0.5));
        };
    case 22: // polearms
        return [c, d](Tile &t) {
            t.line(0.18, 0.9, 0.7, 0.26, 0.06, wood);
            t.poly({{0.62, 0.28}, {0.86, 0.06}, {0.76, 0.36}}, c);
            t.poly({{0.58, 0.36}, {0.5, 0.2}, {0.68, 0.24}}, d);
        };
    case 23: // swords
        return [c, hi](Tile &t) {
            t.poly({{0.72, 0.1}, {0.84, 0.14}, {0.4, 0.62}, {0.34, 0.56}}, c);
            t.line(0.74, 0.14, 0.4, 0.56, 0.02, hi);
            t.line(0.26, 0.5, 0.46, 0.7, 0.07, {200, 170, 60});
            t.line(0.34, 0.62, 0.18, 0.82, 0.07, wood);
        };
    case 30: // boots
        return [c](Tile &t) {
            t.poly({{0.3, 0.2}, {0.52, 0.2}, {0.52, 0.62}, {0.82, 0.7}, {0.82, 0.84}, {0.3, 0.84}}, c);
            t.rect(0.28, 0.2, 0.54, 0.28, scale(c, 1.2));
        };
    case 31: // gloves
        return [c](Tile &t) {
            t.rect(0.32, 0.42, 0.68, 0.86, c);
            for (int i = 0; i < 4; ++i) t.rect(0.32 + i * 0.09, 0.18 + (i == 0 || i == 3 ? 0.08 : 0), 0.39 + i * 0.09, 0.46, c);
            t.poly({{0.68, 0.5}, {0.84, 0.38}, {0.86, 0.46}, {0.7, 0.64}}, c);
        };
    case 32: // helms
        return [c, d](Tile &t) {
            t.ellipse(0.5, 0.5, 0.3, 0.3, c);
            t.rect(0.18, 0.5, 0.82, 0.8, c);
            t.rect(0.3, 0.52, 0.7, 0.6, d);
            t.rect(0.46, 0.52, 0.54, 0.78, d);
        };
    case 33: // crowns
        return [c](Tile &t) {
            t.poly({{0.16, 0.75}, {0.16, 0.35}, {0.33, 0.55}, {0.5, 0.3}, {0.67, 0.55}, {0.84, 0.35}, {0.84, 0.75}}, c);
            t.circle(0.5, 0.62, 0.06, {220, 40, 60});
        };
    case 34: case 41: // shields
        return [c, d](Tile &t) {
            t.poly({{0.2, 0.2}, {0.8, 0.2}, {0.78, 0.56}, {0.5, 0.88}, {0.22, 0.56}}, c);
            t.line(0.5, 0.24, 0.5, 0.8, 0.06, d);
            t.line(0.26, 0.44, 0.74, 0.44, 0.06, d);
        };
    case 35: // cloaks
        return [c, d](Tile &t) {
            t.poly({{0.38, 0.14}, {0.62, 0.14}, {0.84, 0.88}, {0.16, 0.88}}, c);
            t.line(0.5, 0.2, 0.5, 0.86, 0.03, d);
            t.circle(0.5, 0.18, 0.05, {220, 200, 80});
        };
    case 36: case 37: case 38: // body armour
        return [c, d, tval](Tile &t) {
            t.poly({{0.22, 0.16}, {0.4, 0.12}, {0.5, 0.22}, {0.6, 0.12}, {0.78, 0.16}, {0.88, 0.4}, {0.74, 0.46},
                    {0.72, 0.88}, {0.28, 0.88}, {0.26, 0.46}, {0.12, 0.4}},
                   c);
            // 37 and 38 get horizontal bands across the chest, while 36 has one vertical seam.
            if (tval >= 37)
                for (double y = 0.34; y < 0.86; y += 0.12) t.line(0.3, y, 0.7, y, 0.03, d);
            else
                t.line(0.5, 0.24, 0.5, 0.86, 0.04, d);
        };
    case 39: // lights
        if (sval == 0)
            return [](Tile &t) {
                t.line(0.42, 0.88, 0.56, 0.4, 0.09, wood);
                t.poly({{0.48, 0.42}, {0.52, 0.1}, {0.7, 0.3}, {0.64, 0.44}}, {250, 140, 30});
                t.circle(0.58, 0.34, 0.06, {255, 230, 90});
            };
        if (sval == 1)
            return [](Tile &t) {
                t.ring(0.5, 0.2, 0.1, 0.04, iron);
                t.rect(0.3, 0.28, 0.7, 0.84, {120, 110, 80});
                t.rect(0.36, 0.34, 0.64, 0.78, {255, 220, 100});
                t.circle(0.5, 0.56, 0.08, {255, 255, 200});
            };
        return [c](Tile &t) {
            t.circle(0.5, 0.5, 0.3, mix(c, {255, 255, 255}, 0.3));
            t.circle(0.5, 0.5, 0.16, {255, 255, 240});
        };
    case 40: // amulets
        return [c](Tile &t) {
            t.ring(0.5, 0.4, 0.28, 0.04, {210, 190, 90});
            t.circle(0.5, 0.7, 0.16, c);
            t.circle(0.46, 0.66, 0.05, mix(c, {255, 255, 255}, 0.6));
        };
    case 45: // rings
        return [c](Tile &t) {
            t.ring(0.5, 0.58, 0.26, 0.09, c);
            t.circle(0.5, 0.3, 0.1, mix(c, {255, 255, 255}, 0.5));
        };
    case 55: // staffs
        return [c](Tile &t) {
            t.line(0.22, 0.9, 0.7, 0.2, 0.08, mix(wood, c, 0.4));
            t.circle(0.72, 0.18, 0.1, c);
        };
    case 65: // wands
        return [c](Tile &t) {
            t.line(0.28, 0.78, 0.72, 0.26, 0.07, c);
            t.circle(0.74, 0.24, 0.07, {255, 255, 220});
        };
    case 66: // rods
        return [c](Tile &t) {
            t.line(0.24, 0.82, 0.74, 0.22, 0.09, iron);
            t.line(0.3, 0.74, 0.68, 0.3, 0.04, c);
            t.circle(0.76, 0.2, 0.08, c);
        };
    case 70: // scrolls
        return [c](Tile &t) {
            RGB paper = mix({235, 225, 190}, c, 0.25);
            t.rect(0.24, 0.22, 0.76, 0.78, paper);
            t.ellipse(0.5, 0.22, 0.3, 0.08, scale(paper, 0.85));
            t.ellipse(0.5, 0.78, 0.3, 0.08, scale(paper, 0.85));
            for (double y : {0.36, 0.48, 0.6}) t.line(0.32, y, 0.68, y, 0.03, {90, 70, 50});
        };
    case 75: // potions
        return [c, hi](Tile &t) {
            t.rect(0.43, 0.16, 0.57, 0.36, {200, 210, 220});
            t.ellipse(0.5, 0.62, 0.28, 0.28, c);
            t.circle(0.42, 0.54, 0.07, hi);
            t.rect(0.41, 0.1, 0.59, 0.18, {140, 90, 50});
        };
    case 80: // food
        if (sval < 32)
            return [c, d](Tile &t) {
                t.ellipse(0.5, 0.42, 0.34, 0.22, c);
                t.rect(0.42, 0.46, 0.58, 0.86, {230, 220, 200});
                t.circle(0.4, 0.36, 0.05, d);
                t.circle(0.62, 0.4, 0.05, d);
            };
        return [c](Tile &t) {
            t.ellipse(0.5, 0.6, 0.34, 0.22, mix({200, 150, 90}, c, 0.3));
            t.ellipse(0.5, 0.52, 0.3, 0.14, mix({230, 190, 120}, c, 0.3));
        };
    case 90: case 91: // books
        return [c, d, tval](Tile &t) {
            t.rect(0.22, 0.16, 0.78, 0.86, c);
            t.rect(0.22, 0.16, 0.3, 0.86, d);
            t.rect(0.72, 0.2, 0.78, 0.82, {235, 230, 210});
            if (tval == 91) {
                t.line(0.52, 0.3, 0.52, 0.7, 0.05, {230, 200, 80});
                t.line(0.42, 0.42, 0.62, 0.42, 0.05, {230, 200, 80});
            } else {
                t.ring(0.52, 0.5, 0.14, 0.04, {230, 200, 80});
            }
        };
    case 100: // gold
        return [c](Tile &t) {
            // Colors that are too dark to pass for coins are replaced by a yellow one. Brown,
            // {128, 64, 0}, has the sum 192 and is replaced; a sum of 200 or more is kept.
            RGB coin = c.r + c.g + c.b < 200 ? RGB{220, 180, 60} : c;
            for (auto [x, y] : {std::pair{0.36, 0.66}, std::pair{0.62, 0.68}, std::pair{0.5, 0.48}}) {
                t.ellipse(x, y, 0.18, 0.12, scale(coin, 0.8));
                // The same ellipse is drawn slightly higher in the full color, so the darker one
                // below shows as the rim of the coin.
                t.ellipse(x, y - 0.03, 0.18, 0.12, coin);
            }
        };
    default:
        // An empty function tells build that there is no picture for this tval, and it draws the
        // symbol of the record instead.
        return {};
    }
}

// ---------------------------------------------------------------- monster pictures

struct Look {
    // The colors of a creature: c is the main body color, d the one for limbs and details, eye the
    // one for the eyes. Drawing functions copy the whole struct.
    RGB c, d, eye;
};

void figure(Tile &t, const Look &k, double s, double wide, double head) {
    // s scales the body from the ground up: the feet stay at the bottom edge and only the top
    // moves. With s = 0.6 the figure starts at 0.46. Y and X turn body coordinates from 0 to 1
    // into tile units, and wide stretches only across the middle axis.
    double cx = 0.5, top = 1.0 - 0.9 * s;
    auto Y = [&](double v) { return top + v * 0.9 * s; };
    auto X = [&](double v) { return cx + (v - 0.5) * s * wide; };
    t.line(X(0.42), Y(0.62), X(0.36), Y(0.98), 0.1 * s, k.d);
    t.line(X(0.58), Y(0.62), X(0.64), Y(0.98), 0.1 * s, k.d);
    t.line(X(0.34), Y(0.3), X(0.2), Y(0.62), 0.09 * s, k.c);
    t.line(X(0.66), Y(0.3), X(0.8), Y(0.62), 0.09 * s, k.c);
    t.poly({{X(0.33), Y(0.26)}, {X(0.67), Y(0.26)}, {X(0.64), Y(0.66)}, {X(0.36), Y(0.66)}}, k.c);
    // The head is drawn after the trunk and the limbs, so it covers their upper ends. head changes
    // only its radius, which makes the small creatures look large-headed.
    t.circle(cx, Y(0.13), 0.13 * s * head, mix(k.c, {255, 220, 190}, 0.35));
    t.circle(cx - 0.045 * s, Y(0.12), 0.025 * s + 0.01, k.eye);
    t.circle(cx + 0.045 * s, Y(0.12), 0.025 * s + 0.01, k.eye);
}

void beast(Tile &t, const Look &k, double s, int kind) {
    // kind: 0 dog, 1 cat, 2 horned, 3 lizard, 4 rodent
    double cy = 0.62, len = 0.3 * s, h = (kind == 3 ? 0.09 : 0.13) * s;
    // The legs come first, so the body ellipse drawn later hides where they are attached. The
    // animal faces right, with its tail on the left. Kind 3 gets shorter legs and a flatter body.
    for (double x : {-0.8, -0.45, 0.45, 0.8}) t.line(0.5 + x * len, cy, 0.5 + x * len * 1.05, cy + (kind == 3 ? 0.14 : 0.26) * s, 0.07 * s, k.d);
    // A larger value lifts the tail higher: 0.2 for kind 1 and 0.1 for most others. Kind 3 uses
    // -0.04, which lets the tail hang slightly below its root.
    t.line(0.5 - len, cy - 0.02, 0.5 - len - 0.2 * s, cy - (kind == 1 ? 0.2 : kind == 3 ? -0.04 : 0.1) * s, 0.05 * s, k.c);
    t.ellipse(0.5, cy, len, h, k.c);
    double hx = 0.5 + len + 0.04 * s, hy = cy - 0.14 * s;
    t.ellipse(hx, hy, 0.13 * s, 0.1 * s, k.c);
    if (kind == 0 || kind == 4) t.ellipse(hx + 0.1 * s, hy + 0.03 * s, 0.08 * s, 0.05 * s, k.c);
    if (kind == 1) {
        t.poly({{hx - 0.1 * s, hy - 0.04 * s}, {hx - 0.06 * s, hy - 0.2 * s}, {hx - 0.01 * s, hy - 0.06 * s}}, k.c);
        t.poly({{hx + 0.02 * s, hy - 0.06 * s}, {hx + 0.08 * s, hy - 0.2 * s}, {hx + 0.11 * s, hy - 0.03 * s}}, k.c);
    }
    if (kind == 2) {
        t.line(hx - 0.04 * s, hy - 0.06 * s, hx - 0.14 * s, hy - 0.24 * s, 0.04 * s, {230, 225, 200});
        t.line(hx + 0.06 * s, hy - 0.06 * s, hx + 0.1 * s, hy - 0.25 * s, 0.04 * s, {230, 225, 200});
    }
    t.circle(hx + 0.05 * s, hy - 0.02 * s, 0.03 * s + 0.01, k.eye);
}

void wings(Tile &t, const Look &k, double span, double y, bool scalloped) {
    // span is half of the full width and y the height of the root, both in tile units and
    // independent of the size of the body. Only k.c is used. Callers that draw the wings before
    // the body get the roots covered by it.
    RGB w = scale(k.c, 0.85);
    if (scalloped) {
        t.poly({{0.5, y}, {0.5 - span, y - 0.22}, {0.5 - span * 0.75, y + 0.08}, {0.5 - span * 0.45, y + 0.02}, {0.5 - span * 0.2, y + 0.14}}, w);
        t.poly({{0.5, y}, {0.5 + span, y - 0.22}, {0.5 + span * 0.75, y + 0.08}, {0.5 + span * 0.45, y + 0.02}, {0.5 + span * 0.2, y + 0.14}}, w);
    } else {
        t.poly({{0.5, y}, {0.5 - span, y - 0.26}, {0.5 - span * 0.6, y + 0.16}}, w);
        t.poly({{0.5, y}, {0.5 + span, y - 0.26}, {0.5 + span * 0.6, y + 0.16}}, w);
    }
}

void segments(Tile &t, const Look &k, int count, double r, double amp, bool legs) {
    for (int i = count - 1; i >= 0; --i) {
        // Spreads the parts evenly from x = 0.15 to 0.85 along one full sine wave, so both ends
        // lie at y = 0.55. A single part would divide by zero and is put in the middle instead.
        double f = count > 1 ? static_cast<double>(i) / (count - 1) : 0.5;
        double x = 0.15 + 0.7 * f, y = 0.55 + amp * std::sin(f * 2 * M_PI);
        if (legs) {
            t.line(x, y, x - 0.04, y - 0.16, 0.035, k.d);
            t.line(x, y, x - 0.04, y + 0.16, 0.035, k.d);
        }
        // Neighboring parts alternate between two shades, which keeps them apart where the circles
        // overlap. The loop runs from right to left, so each part lies on top of its right
        // neighbor.
        t.circle(x, y, r, i % 2 ? k.c : scale(k.c, 0.85));
    }
    double hx = 0.85, hy = 0.55 + amp * std::sin(2 * M_PI);
    t.circle(hx + 0.02, hy - 0.03, 0.03, k.eye);
}

// The picture of a monster race, chosen by its symbol.
Draw monster_draw(char sym, Look k) {
    // Upper and lower case are different symbols. Several of them share a picture, such as 'C' and
    // 'Z'; the 32x32 sheet tells these apart by the small letter that build adds, and the 8x8
    // sheet by its glyph.
    switch (sym) {
    case 'p': case '@': return [k](Tile &t) { figure(t, k, 0.9, 1.0, 1.0); };
    case 'h': return [k](Tile &t) { figure(t, k, 0.76, 1.2, 1.1); t.poly({{0.44, 0.38}, {0.56, 0.38}, {0.5, 0.5}}, {200, 190, 170}); };
    case 't': return [k](Tile &t) { figure(t, k, 0.84, 1.0, 1.0); t.rect(0.36, 0.12, 0.64, 0.2, k.d); t.rect(0.42, 0.04, 0.58, 0.14, k.d); };
    case 'k': return [k](Tile &t) { figure(t, k, 0.68, 1.1, 1.35); t.poly({{0.38, 0.4}, {0.3, 0.28}, {0.44, 0.36}}, k.c); t.poly({{0.62, 0.4}, {0.7, 0.28}, {0.56, 0.36}}, k.c); };
    case 'y': return [k](Tile &t) { figure(t, k, 0.6, 1.1, 1.3); };
    case 'o': return [k](Tile &t) { figure(t, k, 0.86, 1.35, 1.0); t.line(0.46, 0.22, 0.44, 0.17, 0.03, {240, 240, 220}); t.line(0.54, 0.22, 0.56, 0.17, 0.03, {240, 240, 220}); };
    case 'T': case 'O': case 'P': case 'Y':
        return [k, sym](Tile &t) {
            figure(t, k, 1.0, sym == 'P' ? 1.2 : 1.45, sym == 'O' ? 1.1 : 0.9);
            if (sym == 'T') t.line(0.8, 0.3, 0.9, 0.7, 0.08, wood);
        };
    case 'g': return [k](Tile &t) {
        t.rect(0.3, 0.28, 0.7, 0.68, k.c);
        t.rect(0.38, 0.1, 0.62, 0.3, k.c);
        t.rect(0.14, 0.3, 0.28, 0.64, k.d);
        t.rect(0.72, 0.3, 0.86, 0.64, k.d);
        t.rect(0.32, 0.68, 0.46, 0.94, k.d);
        t.rect(0.54, 0.68, 0.68, 0.94, k.d);
        t.rect(0.43, 0.16, 0.57, 0.2, k.eye);
    };
    case 's': return [k](Tile &t) {
        RGB b = mix(k.c, {230, 225, 210}, 0.5);
        t.circle(0.5, 0.16, 0.11, b);
        t.line(0.5, 0.26, 0.5, 0.62, 0.05, b);
        for (double y : {0.34, 0.42, 0.5}) t.line(0.38, y, 0.62, y, 0.03, b);
        t.line(0.5, 0.3, 0.26, 0.56, 0.04, b);
        t.line(0.5, 0.3, 0.74, 0.56, 0.04, b);
        t.line(0.5, 0.62, 0.38, 0.96, 0.04, b);
        t.line(0.5, 0.62, 0.62, 0.96, 0.04, b);
        t.circle(0.46, 0.15, 0.03, {10, 10, 10});
        t.circle(0.54, 0.15, 0.03, {10, 10, 10});
    };
    case 'z': return [k](Tile &t) { figure(t, k, 0.86, 1.1, 1.0); t.line(0.5, 0.4, 0.88, 0.42, 0.08, k.c); t.line(0.5, 0.44, 0.86, 0.5, 0.08, k.c); };
    case 'G': case 'W':
        return [k, sym](Tile &t) {
            t.circle(0.5, 0.38, 0.28, k.c);
            t.poly({{0.22, 0.38}, {0.78, 0.38}, {0.8, 0.9}, {0.68, 0.78}, {0.56, 0.92}, {0.44, 0.78}, {0.32, 0.92}, {0.2, 0.8}}, k.c);
            t.circle(0.4, 0.36, 0.06, sym == 'W' ? RGB{250, 60, 40} : RGB{20, 20, 30});
            t.circle(0.6, 0.36, 0.06, sym == 'W' ? RGB{250, 60, 40} : RGB{20, 20, 30});
        };
    case 'L': case 'V':
        return [k, sym](Tile &t) {
            // The cape is drawn before the figure so that it hangs behind the body. The crown or
            // the collar follows afterwards and lies on top.
            t.poly({{0.5, 0.2}, {0.82, 0.96}, {0.18, 0.96}}, sym == 'V' ? RGB{30, 20, 30} : k.d);
            figure(t, k, 0.9, 0.9, 1.0);
            if (sym == 'L') t.poly({{0.38, 0.08}, {0.44, 0.0}, {0.5, 0.06}, {0.56, 0.0}, {0.62, 0.08}}, {230, 200, 70});
            else t.poly({{0.3, 0.3}, {0.5, 0.2}, {0.7, 0.3}, {0.5, 0.24}}, {200, 30, 30});
        };
    case 'u': case 'U':
        return [k, sym](Tile &t) {
            if (sym == 'U') wings(t, k, 0.46, 0.4, true);
            figure(t, k, sym == 'U' ? 0.95 : 0.75, 1.2, 1.0);
            // Matched by hand to the two body scales above. The horns start at top + 0.06, that is
            // 0.13 and 0.30, close to the top of the head at scale 0.95 and 0.75. When a scale
            // changes, this value must change too.
            double top = sym == 'U' ? 0.07 : 0.24;
            t.poly({{0.42, top + 0.06}, {0.34, top - 0.06}, {0.46, top + 0.02}}, {240, 230, 200});
            t.poly({{0.58, top + 0.06}, {0.66, top - 0.06}, {0.54, top + 0.02}}, {240, 230, 200});
        };
    case 'A': return [k](Tile &t) {
        // The wings get their own pale Look, so they stay white whatever color the record gives to
        // the body.
        wings(t, {{235, 235, 245}, {200, 200, 210}, k.eye}, 0.46, 0.4, false);
        figure(t, k, 0.9, 1.0, 1.0);
        t.ring(0.5, 0.06, 0.1, 0.03, {250, 230, 90});
    };
    case 'C': case 'Z': return [k](Tile &t) { beast(t, k, 1.0, 0); };
    case 'f': return [k](Tile &t) { beast(t, k, 0.95, 1); };
    case 'q': return [k](Tile &t) { beast(t, k, 1.1, 2); };
    case 'R': return [k](Tile &t) { beast(t, k, 1.1, 3); };
    case 'r': return [k](Tile &t) { beast(t, k, 0.7, 4); };
    case 'H': return [k](Tile &t) { beast(t, k, 1.0, 2); wings(t, k, 0.3, 0.45, false); };
    case 'd': case 'D':
        return [k, sym](Tile &t) {
            double s = sym == 'D' ? 1.0 : 0.75;
            wings(t, k, 0.44 * s, 0.45, true);
            t.line(0.5, 0.64, 0.12, 0.86, 0.07 * s, k.c);
            t.ellipse(0.5, 0.62, 0.22 * s, 0.16 * s, k.c);
            t.line(0.6, 0.56, 0.74, 0.32, 0.08 * s, k.c);
            t.ellipse(0.78, 0.28, 0.1 * s, 0.07 * s, k.c);
            t.circle(0.8, 0.26, 0.025 + 0.01, k.eye);
            t.line(0.42, 0.72, 0.38, 0.9, 0.06 * s, k.d);
            t.line(0.58, 0.72, 0.62, 0.9, 0.06 * s, k.d);
        };
    case 'M': return [k](Tile &t) {
        t.ellipse(0.5, 0.7, 0.3, 0.18, k.c);
        for (double x : {0.22, 0.5, 0.78}) {
            t.line(0.5, 0.64, x, 0.26, 0.07, k.c);
            t.circle(x, 0.24, 0.09, k.c);
            t.circle(x + 0.02, 0.22, 0.025, k.eye);
        }
    };
    case 'J': case 'w': case 'c':
        return [k, sym](Tile &t) { segments(t, k, sym == 'c' ? 7 : 6, sym == 'w' ? 0.08 : 0.1, sym == 'c' ? 0.05 : 0.14, sym == 'c'); };
    case 'n': return [k](Tile &t) {
        segments(t, k, 5, 0.1, 0.08, false);
        figure(t, k, 0.6, 1.0, 1.0);
    };
    case 'S': return [k](Tile &t) {
        for (int i = 0; i < 4; ++i) {
            double y = 0.36 + i * 0.1;
            t.line(0.5, 0.55, 0.12, y - 0.12, 0.04, k.d);
            t.line(0.12, y - 0.12, 0.06, y + 0.1, 0.04, k.d);
            t.line(0.5, 0.55, 0.88, y - 0.12, 0.04, k.d);
            t.line(0.88, y - 0.12, 0.94, y + 0.1, 0.04, k.d);
        }
        t.circle(0.5, 0.62, 0.2, k.c);
        t.circle(0.5, 0.38, 0.12, k.c);
        t.circle(0.46, 0.34, 0.03, k.eye);
        t.circle(0.54, 0.34, 0.03, k.eye);
    };
    case 'a': case 'K': case 'l':
        return [k, sym](Tile &t) {
            for (double x : {0.36, 0.5, 0.64}) {
                t.line(x, 0.55, x - 0.08, 0.3, 0.04, k.d);
                t.line(x, 0.55, x - 0.08, 0.82, 0.04, k.d);
            }
            if (sym == 'K') {
                t.ellipse(0.48, 0.56, 0.3, 0.22, k.c);
                t.line(0.48, 0.36, 0.48, 0.76, 0.03, k.d);
                t.circle(0.8, 0.56, 0.1, k.d);
            } else {
                t.circle(0.28, 0.56, 0.14, k.c);
                t.circle(0.52, 0.56, 0.1, k.c);
                t.circle(0.74, 0.54, 0.11, k.c);
            }
            t.circle(0.8, 0.5, 0.03, k.eye);
        };
    case 'I': return [k](Tile &t) {
        for (auto [x, y] : {std::pair{0.3, 0.3}, std::pair{0.62, 0.24}, std::pair{0.5, 0.5}, std::pair{0.24, 0.66}, std::pair{0.72, 0.62}, std::pair{0.46, 0.8}}) {
            t.ellipse(x - 0.05, y - 0.05, 0.06, 0.04, mix(k.c, {255, 255, 255}, 0.5));
            t.circle(x, y, 0.06, k.c);
        }
    };
    case 'F': case 'b': case 'B':
        return [k, sym](Tile &t) {
            if (sym == 'F') wings(t, {mix(k.c, {255, 255, 255}, 0.5), k.d, k.eye}, 0.4, 0.45, false);
            else wings(t, k, 0.44, 0.48, sym == 'b');
            t.ellipse(0.5, 0.52, 0.1, 0.2, k.c);
            t.circle(0.5, 0.3, 0.09, k.c);
            if (sym == 'B') t.poly({{0.46, 0.3}, {0.54, 0.3}, {0.5, 0.4}}, {240, 190, 60});
            t.circle(0.47, 0.28, 0.025, k.eye);
            t.circle(0.53, 0.28, 0.025, k.eye);
        };
    case 'e': return [k](Tile &t) {
        t.circle(0.5, 0.5, 0.34, {235, 235, 225});
        t.circle(0.5, 0.5, 0.18, k.c);
        t.circle(0.5, 0.5, 0.08, {10, 10, 10});
        t.circle(0.44, 0.44, 0.04, {255, 255, 255});
    };
    case 'j': case 'i':
        return [k, sym](Tile &t) {
            double s = sym == 'i' ? 0.75 : 1.0;
            t.poly({{0.5 - 0.38 * s, 0.85}, {0.5 - 0.32 * s, 0.85 - 0.4 * s}, {0.5, 0.85 - 0.6 * s}, {0.5 + 0.32 * s, 0.85 - 0.4 * s}, {0.5 + 0.38 * s, 0.85}}, k.c);
            t.ellipse(0.5, 0.85 - 0.3 * s, 0.24 * s, 0.22 * s, mix(k.c, {255, 255, 255}, 0.2));
            t.circle(0.42, 0.85 - 0.36 * s, 0.04, k.eye);
            t.circle(0.58, 0.85 - 0.36 * s, 0.04, k.eye);
        };
    case 'm': return [k](Tile &t) {
        for (int i = 0; i < 10; ++i) {
            double a = i * 2 * M_PI / 10;
            t.line(0.5, 0.55, 0.5 + 0.38 * std::cos(a), 0.55 + 0.34 * std::sin(a), 0.05, k.d);
        }
        t.circle(0.5, 0.55, 0.26, k.c);
        t.circle(0.44, 0.5, 0.05, mix(k.c, {255, 255, 255}, 0.5));
    };
    case ',': return [k](Tile &t) {
        for (auto [x, s] : {std::pair{0.32, 0.8}, std::pair{0.64, 1.0}}) {
            t.rect(x - 0.05 * s, 0.56, x + 0.05 * s, 0.9, {230, 220, 200});
            t.ellipse(x, 0.56 - 0.04 * s, 0.2 * s, 0.14 * s, k.c);
        }
    };
    case '$': return [k](Tile &t) {
        RGB coin = mix(k.c, {230, 190, 60}, 0.3);
        for (auto [x, y] : {std::pair{0.32, 0.68}, std::pair{0.64, 0.7}, std::pair{0.48, 0.5}}) t.ellipse(x, y, 0.2, 0.13, coin);
        t.circle(0.42, 0.46, 0.05, {250, 40, 40});
        t.circle(0.56, 0.46, 0.05, {250, 40, 40});
    };
    case 'v': case 'E':
        return [k, sym](Tile &t) {
            for (int i = 0; i < 22; ++i) {
                double a = i * 0.55, r = 0.04 + i * 0.017;
                t.circle(0.5 + r * std::cos(a), 0.52 + r * std::sin(a) * (sym == 'v' ? 0.7 : 1.0), 0.07, i % 2 ? k.c : mix(k.c, {255, 255, 255}, 0.35));
            }
            if (sym == 'E') {
                t.circle(0.44, 0.46, 0.04, k.eye);
                t.circle(0.56, 0.46, 0.04, k.eye);
            }
        };
    case 'Q': return [k](Tile &t) {
        for (int i = 0; i < 7; ++i) {
            // The angles run from 0.15 to 0.87 of a half circle. y grows downward, so all the
            // positive sines make the limbs hang below the body.
            double a = M_PI * (0.15 + i * 0.12);
            t.line(0.5, 0.5, 0.5 + 0.42 * std::cos(a), 0.5 + 0.42 * std::sin(a), 0.05, k.d);
        }
        t.circle(0.5, 0.42, 0.24, k.c);
        t.circle(0.5, 0.42, 0.1, k.eye);
    };
    case 'X': return [k](Tile &t) {
        for (int i = 0; i < 4; ++i) {
            double a = M_PI / 4 + i * M_PI / 2;
            t.line(0.5, 0.5, 0.5 + 0.4 * std::cos(a), 0.5 + 0.4 * std::sin(a), 0.09, k.d);
        }
        t.circle(0.5, 0.5, 0.26, k.c);
        t.ellipse(0.5, 0.52, 0.12, 0.06, {20, 10, 10});
    };
    // No picture for this symbol; build falls back to drawing the symbol itself.
    default: return {};
    }
}

// ---------------------------------------------------------------- effect pictures

void effect_picture(Tile &t, int shape, RGB c) {
    RGB glow = mix(c, {255, 255, 255}, 0.55);
    if (shape == 0) {
        t.circle(0.5, 0.5, 0.3, c);
        t.circle(0.5, 0.5, 0.16, glow);
        return;
    }
    // 1 horizontal, 2 vertical, 3 "/" (up-right), 4 "\"
    static const double dir[5][2] = {{0, 0}, {1, 0}, {0, 1}, {0.7071, -0.7071}, {0.7071, 0.7071}};
    // shape must be 1 to 4 here. The diagonal entries have length 1 as well, so all four bolts are
    // equally long; "/" has a negative y because y grows downward.
    double dx = dir[shape][0], dy = dir[shape][1];
    // With its round ends of radius 0.13 the stroke reaches 0.59 from the center. The horizontal
    // and vertical bolts thus run past both edges of the tile, and the pictures of neighboring
    // grids join without a gap.
    t.line(0.5 - 0.46 * dx, 0.5 - 0.46 * dy, 0.5 + 0.46 * dx, 0.5 + 0.46 * dy, 0.26, c);
    t.line(0.5 - 0.4 * dx, 0.5 - 0.4 * dy, 0.5 + 0.4 * dx, 0.5 + 0.4 * dy, 0.1, glow);
}

// ---------------------------------------------------------------- the whole sheet

struct Assigned {
    std::vector<std::pair<int, int>> terrain, kinds, flavors, races; // (index, tile)
    std::vector<std::pair<std::string, int>> player_by_class;          // (English name, tile)
    // Tile of race 0, used wherever no line for a class replaces it.
    int player = 0;
    int effect_base[16] = {}; // tile of the point picture of each color class; the next four follow
};

std::string hex_tile(int tile) {
    char buf[32];
    // Row first, then column, each with the high bit set. Tile 70 is row 2, column 6 and gives
    // 0x82:0x86. Only seven bits are left for the row, so rows above 127 cannot be expressed; main
    // checks this before anything is written.
    std::snprintf(buf, sizeof buf, "0x%02X:0x%02X", 0x80 | (tile / sheet_columns), 0x80 | (tile % sheet_columns));
    return buf;
}

Look look_for(int attr, bool multi) {
    RGB c = body_rgb(attr);
    Look k{c, scale(c, 0.62), {250, 240, 120}};
    // The usual eye color is a pale yellow that would vanish on a yellow body, so such bodies get
    // red eyes.
    if (c.r > 200 && c.g > 200 && c.b < 100) k.eye = {220, 30, 30};
    if (multi) k.d = {240, 120, 40};
    return k;
}

// Gives every record of the data files a tile and returns the assignment.
Assigned build(Sheet &sheet, const std::vector<Record> &terrain, const std::vector<Record> &kinds,
               const std::vector<Record> &flavors, const std::vector<Record> &races, const std::vector<Record> &classes) {
    Assigned a;
    // This has to be the first tile added. Terrain 0 refers to it below by the plain number 0 and
    // not by its key.
    sheet.add("black", {[](Tile &t) { t.fill({0, 0, 0}); }, false, plain, 0, {}});

    for (const Record &r : terrain) {
        Draw d = terrain_draw(r);
        // Terrain is keyed by index, so each code normally has a tile of its own even if two
        // pictures look the same.
        std::string key = "terrain:" + std::to_string(r.index);
        // Secret doors and the walls they stand for share one picture.
        if (r.index == 48) key = "terrain:56";
        // The index decides between one tile and a run of four. For a shaded terrain the number
        // stored is that of the plain picture.
        int tile = r.index == 0                     ? 0 // unknown grids draw the black tile
                   : terrain_is_shaded(r.index) ? sheet.add_shaded(key, d)
                                                : sheet.add(key, {d, false, plain, 0, {}});
        a.terrain.push_back({r.index, tile});
    }

    // Bolt pictures: per color class a point and the four directions side by side.
    for (int cls = 0; cls < 16; ++cls) {
        // Class 0 would be black and is drawn in white instead. Class 8, a dark gray, is replaced
        // by a light violet on the next line.
        RGB c = cls ? attr_rgb(cls) : RGB{255, 255, 255};
        if (cls == 8) c = {150, 120, 200};
        // All five pictures must lie in one row, since write_graf_prf reaches them as effect_base
        // plus 0 to 4. No other tile may be added between them, and their keys must be new, or the
        // numbers would not be consecutive.
        sheet.align_run(5);
        for (int shape = 0; shape < 5; ++shape) {
            int tile = sheet.add("effect:" + std::to_string(cls) + ":" + std::to_string(shape),
                                 {[shape, c](Tile &t) { effect_picture(t, shape, c); }, true, plain, "*-|/\\"[shape], c});
            if (shape == 0) a.effect_base[cls] = tile;
        }
    }

    auto object_tile = [&](int tval, int sval, const Glyph &g) {
        // Reduces sval to the few values for which object_draw has different pictures, so that
        // records with the same look share a tile. For tval 19 an sval of 13 becomes 10; for tval
        // 80 an sval of 35 becomes 32. Every other tval uses 0.
        int design_sval = (tval == 19 || tval == 39 || tval == 80) ? sval : 0;
        if (tval == 19) design_sval = sval == 2 ? 2 : sval >= 20 ? 20 : 10;
        if (tval == 39) design_sval = sval <= 1 ? sval : 9;
        if (tval == 80) design_sval = sval < 32 ? 0 : 32;
        RGB c = body_rgb(g.attr);
        Draw d = object_draw(tval, design_sval, c);
        char sym = g.sym ? g.sym : '?';
        // tval, design and attribute decide the picture completely, so they make up the key. Kinds
        // and flavors both come through here and share tiles with each other.
        std::string key = "object:" + std::to_string(tval) + ":" + std::to_string(design_sval) + ":" + std::to_string(g.attr);
        if (!d) {
            // A letter picture depends only on the symbol and the attribute. The key drops the
            // tval, so different kinds of object with the same symbol and color use one tile.
            key = "glyph:" + std::string(1, sym) + ":" + std::to_string(g.attr);
            d = [sym, c](Tile &t) { glyph_picture(t, sym, c, {0, 0, 0}); };
        }
        return sheet.add(key, {d, true, plain, 0, {}});
    };

    for (const Record &r : kinds) {
        int tile;
        // Kinds 0 and 440 have fixed pictures and are handled before object_tile, whatever their
        // records say. main makes sure that both exist.
        if (r.index == 0) {
            tile = sheet.add("pile", {[](Tile &t) {
                                          t.rect(0.14, 0.5, 0.6, 0.86, {130, 80, 36});
                                          t.rect(0.14, 0.58, 0.6, 0.63, {200, 170, 60});
                                          t.ellipse(0.7, 0.66, 0.16, 0.2, {60, 120, 230});
                                          t.line(0.24, 0.46, 0.78, 0.12, 0.07, {200, 200, 210});
                                      },
                                      true, plain, '&', {255, 255, 255}});
        } else if (r.index == 440) {
            tile = sheet.add("squelch", {[](Tile &t) {
                                             t.circle(0.5, 0.5, 0.16, {210, 60, 230});
                                             t.ring(0.5, 0.5, 0.3, 0.06, {210, 60, 230});
                                         },
                                         true, plain, '.', {255, 0, 255}});
        } else {
            tile = object_tile(r.tval, r.sval, r.glyph);
        }
        a.kinds.push_back({r.index, tile});
    }
    for (const Record &r : flavors) a.flavors.push_back({r.index, object_tile(r.tval, r.sval < 0 ? 0 : r.sval, r.glyph)});

    auto player_draw = [](int cls) {
        static const RGB tunic[] = {{170, 60, 50}, {70, 80, 200}, {230, 230, 220}, {60, 60, 70},
                                    {50, 140, 60}, {200, 170, 60}, {140, 60, 160}, {60, 160, 170}};
        // The eight looks repeat, so class 8 is drawn like class 0, although its key gives it a
        // separate tile. cls must not be negative, as it indexes tunic.
        Look k{tunic[cls % 8], scale(tunic[cls % 8], 0.6), {20, 20, 30}};
        return [k, cls](Tile &t) {
            figure(t, k, 0.92, 1.0, 1.0);
            switch (cls % 8) {
            case 0: t.line(0.8, 0.66, 0.92, 0.18, 0.06, {220, 220, 230}); break;
            case 1: t.line(0.82, 0.92, 0.86, 0.12, 0.05, wood); t.circle(0.86, 0.12, 0.06, {120, 200, 255}); break;
            case 2: t.line(0.84, 0.7, 0.84, 0.3, 0.05, wood); t.circle(0.84, 0.28, 0.08, {200, 200, 210}); break;
            case 3: t.line(0.8, 0.66, 0.88, 0.44, 0.05, {220, 220, 230}); t.poly({{0.34, 0.1}, {0.5, -0.02}, {0.66, 0.1}, {0.5, 0.04}}, k.d); break;
            case 4: t.line(0.86, 0.2, 0.86, 0.86, 0.03, {230, 230, 230}); t.poly({{0.8, 0.2}, {0.92, 0.53}, {0.8, 0.86}, {0.84, 0.53}}, wood); break;
            default: t.poly({{0.1, 0.4}, {0.3, 0.4}, {0.3, 0.62}, {0.2, 0.72}, {0.1, 0.62}}, {180, 180, 190}); break;
            }
        };
    };
    a.player = sheet.add("player", {player_draw(0), true, plain, '@', {255, 255, 255}});
    for (const Record &r : classes) {
        // The name is later placed bare inside the brackets of a [EQU $CLASS ...] condition, where
        // a blank or a bracket would break the expression. Such classes are left out and keep the
        // general player tile.
        if (r.name.empty() || r.name.find_first_of(" []") != std::string::npos) continue;
        a.player_by_class.push_back(
            {r.name, sheet.add("player:" + std::to_string(r.index), {player_draw(r.index), true, plain, '@', {255, 255, 255}})});
    }

    for (const Record &r : races) {
        // Race 0 stands for the player and gets the player tile, so its symbol and color are not
        // used.
        if (r.index == 0) {
            a.races.push_back({0, a.player});
            continue;
        }
        char sym = r.glyph.sym ? r.glyph.sym : '?';
        bool multi = has_flag(r, "ATTR_MULTI"), clear = has_flag(r, "ATTR_CLEAR") || has_flag(r, "CHAR_CLEAR");
        Look k = look_for(r.glyph.attr, multi);
        Draw d = monster_draw(sym, k);
        RGB c = body_rgb(r.glyph.attr);
        // Holds everything that the drawing function below depends on: symbol, attribute and the
        // two flags. If the picture is made to depend on another property of the race, that
        // property must be added here, or races that differ in it will share a tile.
        std::string key = std::string("race:") + sym + ":" + std::to_string(r.glyph.attr) + (multi ? ":m" : "") + (clear ? ":c" : "");
        if (!d) d = [sym, c](Tile &t) { glyph_picture(t, sym, c, {0, 0, 0}); };
        // The steps build on each other: first the creature, then the color bands, then the
        // checkerboard, and last the small letter, so that neither of the two effects touches the
        // letter.
        Draw full = [d, multi, clear, sym](Tile &t) {
            d(t);
            if (multi)
                for (int y = 0; y < t.n; ++y)
                    for (int x = 0; x < t.n; ++x) {
                        Pixel &p = t.at(x, y);
                        if (!p.on) continue;
                        static const RGB band[] = {{240, 70, 60}, {250, 200, 50}, {70, 210, 90}, {70, 140, 250}, {200, 90, 230}};
                        // Diagonal bands in five colors, each about a fifth of the tile wide; at
                        // 32 pixels the second begins at x + y = 7. Mixing at 0.6 keeps part of
                        // the original color, so light and dark parts of the creature can still be
                        // told apart.
                        p.c = mix(p.c, band[((x + y) * 5 / std::max(1, t.n)) % 5], 0.6);
                    }
            if (clear)
                for (int y = 0; y < t.n; ++y)
                    for (int x = 0; x < t.n; ++x)
                        if ((x + y) % 2) t.at(x, y).on = false;
            if (t.n >= 32) {
                // The letter covers columns 25 to 29 and rows 23 to 29 of a 32 pixel tile. The two
                // free pixels at the right and the bottom leave room for the rim that render adds.
                t.text(sym, t.n - 7, t.n - 9, 1, {255, 255, 255});
            }
        };
        a.races.push_back({r.index, sheet.add(key, {full, true, plain, sym, c})});
    }
    return a;
}

// Writes graf.prf from the assignment.
bool write_graf_prf(const fs::path &path, const Assigned &a) {
    // The text is collected in memory and written in one go at the end. The order of the sections
    // matters for the player: the general R:0 line comes first and the lines for each class follow
    // it.
    std::ostringstream o;
    o << "# File: graf.prf\n#\n"
         "# タイルで表示するとき (グラフィックス・モード 1-3) に、表示の初期化のたびに読まれる。\n"
         "# このファイルは tools/tilegen.cpp がデータファイルから作る。手で直さずに、\n"
         "# データファイルを変えたら tilegen を実行しなおすこと。\n"
         "# 属性と文字はともに 0x80 + タイルの行 / 0x80 + タイルの列。\n\n"
         "%:tval.prf\n\n"
         "##### 地形 #####\n\n";
    for (auto [i, t] : a.terrain) o << "F:" << i << ":" << hex_tile(t) << "\n";
    o << "\n##### アイテム #####\n\n";
    for (auto [i, t] : a.kinds) o << "K:" << i << ":" << hex_tile(t) << "\n";
    o << "\n##### 外見 #####\n\n";
    for (auto [i, t] : a.flavors) o << "L:" << i << ":" << hex_tile(t) << "\n";
    o << "\n##### モンスター #####\n\n";
    for (auto [i, t] : a.races) o << "R:" << i << ":" << hex_tile(t) << "\n";
    if (!a.player_by_class.empty()) {
        o << "\n# プレイヤーの姿は職業で変わる\n";
        for (auto &[name, t] : a.player_by_class) o << "?:[EQU $CLASS " << name << "]\nR:0:" << hex_tile(t) << "\n";
        // Ends the conditions for the classes. Without it everything after this point would belong
        // to the condition of the last class.
        o << "?:1\n";
    }
    o << "\n##### 魔法の軌跡 #####\n\n"
         "# 8x8 と 16x16: 形 (48 点, 64 横, 80 縦, 96 /, 112 \\) + 色の組\n"
         "?:[IOR [EQU $GRAF old] [EQU $GRAF new]]\n";
    // Color class for each effect type. The value indexes effect_base, so it must stay between 0
    // and 15, and the table needs an entry for each of the 64 types written below.
    static const int effect_class[64] = {1, 1, 1, 10, 8, 8, 3, 8, 2, 4, 4, 1, 9, 9, 7, 14, 2, 6, 4, 1, 5, 1,
                                         3, 8, 1, 15, 11, 7, 12, 13, 10, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                         1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Sixteen numbers for each shape, starting at 48 and ending at 127. Shape 2 with class 4
    // becomes S:84 and points to the third tile of the run of class 4.
    for (int shape = 0; shape < 5; ++shape)
        for (int cls = 0; cls < 16; ++cls) o << "S:" << 48 + 16 * shape + cls << ":" << hex_tile(a.effect_base[cls] + shape) << "\n";
    o << "\n# 32x32: 効果の種類 t ごとに、t が点、64 + t が横 (縦, /, \\ はその右隣の 3 つ)\n"
         "?:[EQU $GRAF zanth]\n";
    // Here the types 0 to 63 name the point pictures and 64 to 127 the horizontal ones. The other
    // directions are not written; they are expected directly to the right of the horizontal tile.
    for (int type = 0; type < 64; ++type) o << "S:" << type << ":" << hex_tile(a.effect_base[effect_class[type]]) << "\n";
    for (int type = 0; type < 64; ++type) o << "S:" << 64 + type << ":" << hex_tile(a.effect_base[effect_class[type]] + 1) << "\n";
    o << "?:1\n";
    std::string s = o.str();
    // Passes on whether the file could be written; main turns a failure into the exit code.
    return write_file(path, s);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilegen LIBDIR\n");
        return 2;
    }
    const fs::path lib = argv[1], edit = lib / "edit" / "jp", graf = lib / "xtra" / "graf";
    std::vector<Record> terrain = read_records(edit / "terrain.txt", false);
    std::vector<Record> kinds = read_records(edit / "object.txt", false);
    // Only this file is read with the flavor form of the N: line, where tval and sval follow the
    // index.
    std::vector<Record> flavors = read_records(edit / "flavor.txt", true);
    std::vector<Record> races = read_records(edit / "monster.txt", false);
    std::vector<Record> classes = read_records(edit / "p_class.txt", false);
    // The game needs these records whether or not the files hold them yet.
    auto ensure = [](std::vector<Record> &v, int index, char sym, int attr) {
        // A record from the data file is left alone; only a missing one is added, with no name,
        // tval or flags. Sorting afterwards puts the new record in its place, so the lines of
        // graf.prf come out in index order.
        for (const Record &r : v)
            if (r.index == index) return;
        Record r;
        r.index = index;
        r.glyph = {sym, attr};
        v.push_back(r);
        std::sort(v.begin(), v.end(), [](const Record &x, const Record &y) { return x.index < y.index; });
    };
    // These are all the codes for which terrain_draw has a picture. For most of them the picture
    // depends on the code, so the '?' given here seldom shows; the shop codes draw it as their
    // sign.
    for (int code = 0; code < 84; ++code) ensure(terrain, code, '?', 1);
    ensure(kinds, 0, '&', 1);
    ensure(kinds, 440, '.', 10);
    ensure(races, 0, '@', 1);

    Sheet sheet;
    // The missing records must be in place by now, because build numbers the tiles in the order in
    // which it meets the records. The sheet is complete after this call and all the writers below
    // only read it.
    Assigned a = build(sheet, terrain, kinds, flavors, races, classes);
    int rows = (sheet.next_free() + sheet_columns - 1) / sheet_columns;
    // 128 rows hold 4096 tiles, the most that the row byte in hex_tile can address. The check
    // comes before the first write, so a sheet that is too large leaves the existing files
    // untouched.
    if (rows > 128) {
        std::fprintf(stderr, "tilegen: %d tile rows do not fit in 128\n", rows);
        return 1;
    }
    // Only the folder for the sheets is created. LIBDIR/pref must exist already, or writing
    // graf.prf fails. This form of the call throws when the folder cannot be made.
    fs::create_directories(graf);
    const fs::path mask16 = graf / "mask.bmp", mask32 = graf / "mask32.bmp";
    bool ok = write_sheet(sheet, 8, graf / "8X8.BMP", nullptr);
    // The call stands before "&& ok", so a failed file does not keep the later ones from being
    // written, and the failure is still remembered.
    ok = write_sheet(sheet, 16, graf / "16X16.BMP", &mask16) && ok;
    ok = write_sheet(sheet, 32, graf / "32x32.bmp", &mask32) && ok;
    ok = write_graf_prf(lib / "pref" / "graf.prf", a) && ok;
    std::printf("tilegen: %zu terrains, %zu kinds, %zu flavors, %zu races in %d tiles (%d rows)\n", terrain.size(), kinds.size(),
                flavors.size(), races.size(), sheet.next_free(), rows);
    // Only a failed write counts here. A missing data file has merely produced a message, and the
    // run can still return 0.
    return ok ? 0 : 1;
}
