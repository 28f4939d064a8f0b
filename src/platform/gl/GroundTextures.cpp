/*
 * Paints ground images texel by texel from layered noise, either ahead of time on worker threads
 * or on demand. startMakingGroundImages launches one task a look and keeps the futures in a
 * process-wide store; takeGroundImage moves a finished or running one out, or paints the image
 * itself. Both ways end in makeGroundImage, which picks a painter by look. The painters depend
 * only on position and fixed seeds, so both ways give the same pixels, and they make no GL calls,
 * so the workers need no context.
 */
#include "platform/gl/GroundTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <mutex>

namespace sr::gl {
namespace {

// Mixes a lattice point and seed into 32 bits. Unsigned arithmetic wraps by definition, so large
// products and negative coordinates are well defined, and with no state kept threads can share it.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Keeps 24 bits, which a float holds exactly, and divides by the largest such value, so the result
// runs from 0 to 1 with both ends included.
float rnd(int x, int y, uint32_t seed) { return static_cast<float>(hash(x, y, seed) & 0xffffff) / 16777215.0f; }

// Value noise on a lattice of `cells` per side, wrapping so the image tiles.
float noise(float u, float v, int cells, uint32_t seed) {
    float x = u * cells, y = v * cells;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Easing flattens the slope at lattice points, which would otherwise show as creases: for u =
    // 0.3 and 4 cells, x = 1.2, so fx = 0.2 becomes 0.104.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // Wrapping makes opposite edges share values: with 4 cells, corner 4 reads corner 0. Adding
    // cells before the second remainder keeps negative indices in range, so -1 reads 3.
    auto at = [&](int i, int j) { return rnd(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves from `cells` upwards, each twice as fine and half as strong; 0..1.
float fbm(float u, float v, int cells, int octaves, uint32_t seed) {
    // Three octaves from 4 cells use 4, 8 and 16 cells with weights 1, 0.5 and 0.25, divided by
    // 1.75 at the end. Whole cell counts keep each octave tiling, and octaves has to be at least 1
    // or the division is 0 / 0.
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += noise(u, v, cells << o, seed + o * 17u) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

struct Rgb { float r, g, b; };
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
// Eases from 0 at e0 to 1 at e1, which have to differ. smooth(0.6, 0.66, x) is 0.5 at x = 0.63, so
// close edges act as a soft threshold.
float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// Thin lines where a noise field crosses its middle: cracks and seams. 1 on a line.
float crack(float u, float v, int cells, uint32_t seed, float width) {
    float n = fbm(u, v, cells, 3, seed);
    return 1.0f - smooth(0.0f, width, std::fabs(n - 0.5f));
}

// Colour and blend height of one texel. Painters may overshoot 1 in colour; the clamp comes when
// bytes are written.
struct Texel { Rgb c; float h; };

// The blades field drives brightness and height alike, so the lighter tufts are also those that
// stand up when layers blend. Grain is hashed from the texel itself, not from u and v, so its size
// follows the image resolution.
Texel grass(float u, float v, int px, int py) {
    float patch = fbm(u, v, 4, 4, 11);
    float blades = fbm(u, v, 64, 2, 12);
    float grain = rnd(px, py, 13);
    Rgb c = mix({0.22f, 0.36f, 0.12f}, {0.38f, 0.50f, 0.20f}, patch);
    c = mix(c, {0.45f, 0.45f, 0.25f}, smooth(0.6f, 0.85f, fbm(u, v, 3, 3, 14)) * 0.3f);  // drier patches
    c = scale(c, 0.72f + 0.36f * blades + 0.16f * grain);
    return {c, 0.35f + 0.5f * blades};
}

Texel dirt(float u, float v, int px, int py) {
    float base = fbm(u, v, 8, 5, 21);
    // The narrow threshold turns smooth noise into separate pebbles, which then make up most of
    // the height.
    float pebble = smooth(0.72f, 0.8f, fbm(u, v, 48, 2, 22));
    Rgb c = mix({0.36f, 0.27f, 0.18f}, {0.50f, 0.39f, 0.27f}, base);
    c = mix(c, {0.55f, 0.5f, 0.43f}, pebble * 0.7f);
    c = scale(c, 0.9f + 0.15f * rnd(px, py, 23));
    return {c, 0.4f * base + 0.6f * pebble};
}

Texel road(float u, float v, int px, int py) {
    // Worn asphalt: fine aggregate in grey binder, a smoother polish where wheels
    // have run, a few darker tar repairs and some thin cracks.
    float grain = rnd(px, py, 31);
    float aggregate = smooth(0.86f, 0.97f, grain);
    float polish = fbm(u, v, 3, 4, 32);
    float repair = smooth(0.70f, 0.73f, fbm(u, v, 5, 3, 33));
    float cracks = crack(u, v, 3, 34, 0.006f);
    Rgb c = mix({0.27f, 0.27f, 0.27f}, {0.40f, 0.39f, 0.37f}, polish);
    c = scale(c, 0.9f + 0.2f * grain);
    c = mix(c, {0.52f, 0.51f, 0.49f}, aggregate * 0.35f * (1.0f - polish));  // stones show where less worn
    c = mix(c, {0.19f, 0.19f, 0.2f}, repair * 0.6f);
    // Cracks are laid on last so that they run across the tar repairs as well; they also lower the
    // height, from 0.6 to 0.2 at a crack's middle.
    c = mix(c, {0.13f, 0.13f, 0.13f}, cracks * 0.55f);
    return {c, 0.6f - 0.4f * cracks + 0.1f * aggregate};
}

Texel rock(float u, float v, int px, int py) {
    float base = fbm(u, v, 4, 6, 41);
    // The 9 has to be a whole number: the sine then ends at v = 1 where it began at v = 0, and the
    // tile shows no seam. The noise bends the bands and wraps by itself.
    float strata = 0.5f + 0.5f * std::sin((v * 9.0f + base * 3.0f) * 2.0f * kPi);
    float cracks = crack(u, v, 4, 42, 0.03f);
    Rgb c = mix({0.34f, 0.33f, 0.31f}, {0.58f, 0.55f, 0.50f}, base);
    c = scale(c, 0.85f + 0.15f * strata);
    c = mix(c, {0.22f, 0.21f, 0.2f}, cracks * 0.6f);
    c = scale(c, 0.93f + 0.12f * rnd(px, py, 43));
    return {c, base * (1.0f - 0.6f * cracks)};
}

Texel ice(float u, float v, int px, int py) {
    float base = fbm(u, v, 4, 4, 51);
    float cracks = crack(u, v, 4, 52, 0.008f);
    Rgb c = mix({0.62f, 0.76f, 0.86f}, {0.86f, 0.92f, 0.97f}, base);
    c = mix(c, {0.97f, 0.99f, 1.0f}, cracks * 0.7f);
    // Cracks only brighten the ice. The height stays at or below 0.5.
    return {c, 0.5f * base};
}

Texel sand(float u, float v, int px, int py) {
    float warp = fbm(u, v, 4, 3, 61);
    // 24 whole ripples a tile, for the same seamless wrap as the rock's bands; over a repeat of 8
    // m that is one about every 33 cm.
    float ripple = 0.5f + 0.5f * std::sin((v * 24.0f + warp * 4.0f) * 2.0f * kPi);
    Rgb c = mix({0.70f, 0.60f, 0.42f}, {0.84f, 0.75f, 0.56f}, 0.4f * warp + 0.6f * ripple);
    c = scale(c, 0.92f + 0.14f * rnd(px, py, 62));
    return {c, 0.3f + 0.4f * ripple};
}

Texel snow(float u, float v, int px, int py) {
    float base = fbm(u, v, 4, 5, 71);
    Rgb c = mix({0.78f, 0.82f, 0.90f}, {0.96f, 0.97f, 0.99f}, base);
    c = scale(c, 0.97f + 0.05f * rnd(px, py, 72));
    // The same field sets shade and height, so hollows are the bluer, darker parts.
    return {c, base};
}

Texel mud(float u, float v, int px, int py) {
    float base = fbm(u, v, 6, 5, 81);
    float puddle = smooth(0.6f, 0.66f, fbm(u, v, 3, 3, 82));
    Rgb c = mix({0.20f, 0.15f, 0.10f}, {0.36f, 0.27f, 0.18f}, base);
    c = mix(c, {0.12f, 0.10f, 0.08f}, puddle * 0.8f);
    c = scale(c, 0.93f + 0.1f * rnd(px, py, 83));
    // Puddles flatten to height 0, so neighbouring layers tend to win there.
    return {c, base * (1.0f - puddle)};
}

}  // namespace

GroundImage makeGroundImage(GroundLook look, int size) {
    GroundImage img;
    img.size = size;
    img.rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at texel centres keeps u and v strictly between 0 and 1: at size 256 the
            // first is about 0.002 and the last about 0.998, one even step apart across the seam.
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            Texel t;
            switch (look) {
                case GroundLook::Dirt: t = dirt(u, v, x, y); break;
                case GroundLook::Road: t = road(u, v, x, y); break;
                case GroundLook::Rock: t = rock(u, v, x, y); break;
                case GroundLook::Ice: t = ice(u, v, x, y); break;
                case GroundLook::Sand: t = sand(u, v, x, y); break;
                case GroundLook::Snow: t = snow(u, v, x, y); break;
                case GroundLook::Mud: t = mud(u, v, x, y); break;
                // Takes grass and also any value without a case of its own.
                default: t = grass(u, v, x, y); break;
            }
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
            // Adding 0.5 rounds to nearest instead of down, so 0.5 becomes 128; the clamp keeps
            // overshooting colours from wrapping round.
            auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
            p[0] = byte(t.c.r);
            p[1] = byte(t.c.g);
            p[2] = byte(t.c.b);
            p[3] = byte(t.h);
        }
    return img;
}

namespace {

// The lock guards all the other fields. The images are indexed by the numeric value of GroundLook.
struct AheadOfTime {
    std::mutex lock;
    bool started = false;
    int size = 0;
    std::array<std::future<GroundImage>, kGroundLookCount> images;
};

AheadOfTime& ahead() {
    static AheadOfTime a;
    return a;
}

}  // namespace

void startMakingGroundImages(int size) {
    AheadOfTime& a = ahead();
    std::lock_guard<std::mutex> hold(a.lock);
    // The first call settles the size for good; a later call with another size starts nothing.
    if (a.started) return;
    a.started = true;
    a.size = size;
    // A short-lived thread a look: each is some 12 ms of work.
    for (int look = 0; look < kGroundLookCount; ++look)
        a.images[static_cast<size_t>(look)] =
            std::async(std::launch::async, [look, size] { return makeGroundImage(static_cast<GroundLook>(look), size); });
}

// Can be called from several threads. Each prepared image is handed out once: moving the future
// out leaves it invalid, so a second request for that look paints anew, as does a size other than
// the one started.
GroundImage takeGroundImage(GroundLook look, int size) {
    const auto i = static_cast<size_t>(look);
    std::future<GroundImage> made;
    {
        AheadOfTime& a = ahead();
        std::lock_guard<std::mutex> hold(a.lock);
        if (i < a.images.size() && a.size == size && a.images[i].valid()) made = std::move(a.images[i]);
    }
    // Waiting happens after the lock is dropped, so one unfinished look does not hold up callers
    // wanting others. An exception thrown in the worker comes out of get() here.
    return made.valid() ? made.get() : makeGroundImage(look, size);
}

}  // namespace sr::gl
